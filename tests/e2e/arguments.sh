#!/usr/bin/env bash
# The programs read no command-line argument: options that Qt would take
# (-reverse, -style, -qwindowtitle) change nothing. The viewer is started
# once without and once with them under a virtual X display: the title stays,
# the menu "Programm" lies at its place on the left and ends the program from
# there, and the progress bar is drawn as without the options. The setup
# tool keeps its title and looks as without them.
# Usage: arguments.sh PATH-TO-ZELVORA PATH-TO-SPRACHE
set -euo pipefail
viewer=$(realpath "$1")
tool=$(realpath "$2")
source "$(dirname "$0")/display.sh"
source "$(dirname "$0")/viewer-start.sh"
options=(-reverse -style windows -qwindowtitle Fremd)

# steady_picture WINDOW FILE [GEOMETRY]: a picture of the window (or of a
# part of it), once two pictures taken in turn are alike.
steady_picture() {
  local deadline=$((SECONDS + patience)) crop=() next="${2%.png}.next.png"
  [ $# -ge 3 ] && crop=(-crop "$3" +repage)
  import -window "$1" "${crop[@]}" "$2"
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.3
    import -window "$1" "${crop[@]}" "$next"
    if compare -metric AE "$2" "$next" null: 2>/dev/null; then
      rm -f "$next"
      return 0
    fi
    mv "$next" "$2"
  done
  fail "the picture of window $1 did not settle"
}

# viewer_run NAME [ARGS...]: starts the viewer, waits until its start-up has
# run (the offline message answered, the splash gone), keeps a picture of its
# progress bar in $work/NAME.png and ends it through the menu "Programm" at
# its left-to-right place.
viewer_run() {
  local name=$1; shift
  start_viewer "$viewer" "$@"
  wid=$main
  xdo mousemove 0 0
  # The progress bar lies at 616,88 (161 x 17) in the band below the menu bar.
  steady_picture "$wid" "$work/$name.png" 200x60+600+80
  # "Programm" is the first menu of the bar, at its left end; its first
  # item is "Beenden".
  xdo mousemove --window "$wid" 30 10 click 1
  local deadline=$((SECONDS + patience))
  until xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -qvx "$wid"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$name: no menu opened at the left of the menu bar"
    sleep 0.1
  done
  xdo key Down Return
  ends_with_zero "Programm, Beenden ($name)"
}

viewer_run plain
viewer_run options "${options[@]}"
compare -metric AE "$work/plain.png" "$work/options.png" "$work/difference.png" 2>"$work/ae" || {
  echo "the viewer looks different with ${options[*]}: $(cat "$work/ae") pixels differ"; exit 1; }
echo "viewer: title, menu and look unchanged by ${options[*]}"

# tool_run NAME [ARGS...]: starts the setup tool, keeps a picture of its
# window and closes it without a choice.
tool_run() {
  local name=$1; shift
  start_program "$tool" "$@"
  wid=$(window_named '^Setup Zelvora 2$')
  xdo mousemove 0 0
  steady_picture "$wid" "$work/$name.png"
  # Alt+F4: the window manager asks the window to close, as its close box does.
  type_into "$wid" alt+F4
  local deadline=$((SECONDS + patience))
  while kill -0 "$app" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=
}

tool_run plain
tool_run options "${options[@]}"
compare -metric AE "$work/plain.png" "$work/options.png" "$work/difference.png" 2>"$work/ae" || {
  echo "the setup tool looks different with ${options[*]}: $(cat "$work/ae") pixels differ"; exit 1; }
echo "setup tool: title and look unchanged by ${options[*]}"
