#!/usr/bin/env bash
# Unpacks the Debian package into a scratch root and starts both installed
# programs under a virtual X display the way the desktop does: from their
# desktop entries' Exec, in the folder that Path names. The viewer, with the
# clouds style stored, shows its window with its title and icon and finds its
# style picture (no error box; its start goes on to the splash); started from
# a folder without the pictures, it shows the error box, so the check can
# fail. The setup tool shows its window with its icon and stores English.
# The unpacked viewer looks for its abbreviations page at the installed path,
# which this run does not check.
# Usage: package.sh PACKAGE.deb APP-ID
set -euo pipefail
deb=$(realpath "$1")
id=$2
source "$(dirname "$0")/display.sh"

root="$work/root"
dpkg -x "$deb" "$root"
applications="$root/usr/share/applications"

# entry_key ENTRY KEY: the value of KEY in the desktop entry's main group.
entry_key() {
  sed -n '/^\[Desktop Entry\]/,/^\[/ s/^'"$2"'=//p' "$applications/$1.desktop"
}

# start_from_entry ENTRY [FOLDER]: starts the unpacked program that the
# entry's Exec names, in the unpacked folder its Path names (or FOLDER).
start_from_entry() {
  local exec path argv
  exec=$(entry_key "$1" Exec)
  path=$(entry_key "$1" Path)
  read -r -a argv <<<"$exec"
  [ -x "$root${argv[0]}" ] || { echo "Exec names ${argv[0]}, which the package lacks"; exit 1; }
  argv[0]="$root${argv[0]}"
  local folder=${2:-${path:+$root$path}}
  folder=${folder:-$work}
  echo "starting ${argv[*]} in $folder"
  (cd "$folder" && exec "${argv[@]}") >"$work/program.log" 2>&1 &
  app=$!
}

# has_icon WINDOW ENTRY: the window shows an icon, and its class is the one
# the entry names, so that the desktop matches the window to its entry.
has_icon() {
  local icon class wm_class
  icon=$(xprop -id "$1" _NET_WM_ICON)
  [[ $icon == *"Icon ("* ]] || { echo "window $1 has no icon: $icon"; exit 1; }
  class=$(entry_key "$2" StartupWMClass)
  wm_class=$(xprop -id "$1" WM_CLASS)
  [[ $wm_class == *"\"$class\""* ]] || { echo "window $1: $wm_class, the entry names $class"; exit 1; }
}

# The settings store the German interface with the clouds style.
mkdir -p "$XDG_CONFIG_HOME/Brumvik"
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache]\r\n"Schl\xfcssel"="Deutsch"\r\n"Style"="Wolken"\r\n"Zahl"=dword:ffffffff\r\n\r\n' \
  >"$XDG_CONFIG_HOME/Brumvik/Zelvora 2.reg"

title='^Zelvora 2\.3\.0\.0$'
# start_viewer [FOLDER]: starts the viewer from its entry, checks its main
# window and gives it the focus, which starts it (settings, style, splash).
start_viewer() {
  xevents_from=$(($(wc -l <"$work/xevents.log") + 1))
  start_from_entry "$id" "$@"
  wid=$(window_named "$title")
  [ "$(xdotool getwindowname "$wid")" = "Zelvora 2.3.0.0" ] || { echo "title $(xdotool getwindowname "$wid")"; exit 1; }
  has_icon "$wid" "$id"
  xdo windowactivate "$wid"
}

# boxes: the visible windows with the application title other than the main
# window: the error box.
boxes() { xdotool search --onlyvisible --name "$title" | grep -vx "$wid" || true; }

# splash: the visible window of the program without a title of its own,
# which the desktop names after the program.
splash() {
  local w
  for w in $(xdotool search --onlyvisible --classname '^zelvora$'); do
    [ "$(xdotool getwindowname "$w")" = zelvora ] && echo "$w"
  done
  true
}

# From a folder without the style pictures, the error box comes.
start_viewer "$work"
deadline=$((SECONDS + patience))
while [ -z "$(boxes)" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
[ -n "$(boxes)" ] || { echo "no error box without the style pictures"; cat "$work/program.log"; exit 1; }
echo "without the style pictures: error box $(boxes)"
kill "$app"
wait "$app" || true
app=

# From its entry, the start finds the picture and goes on to the splash
# (named after the program); an offline machine tells so first.
start_viewer
splash=
deadline=$((SECONDS + patience))
# The splash is seen, or, closing at once, its window (453 x 339) made and destroyed.
while [ "$SECONDS" -lt "$deadline" ]; do
  [ -z "$(boxes)" ] || { echo "an error box came up"; cat "$work/program.log"; exit 1; }
  if box=$(xdotool search --onlyvisible --name '^Informationen$' 2>/dev/null | head -n 1) && [ -n "$box" ]; then
    type_into "$box" Return
  fi
  splash=$(splash)
  [ -n "$splash" ] && break
  made_and_destroyed 453 339 && splash=closed && break
  sleep 0.1
done
[ -n "$splash" ] || { echo "the start did not reach the splash"; cat "$work/program.log"; exit 1; }
[ -z "$(boxes)" ] || { echo "an error box came up"; exit 1; }
echo "started from its entry: style picture found, splash $splash"
# splash_closed: the splash seen is no longer shown (or closed at once).
splash_closed() { [ "$splash" = closed ] || ! shown "$splash"; }
wait_for "the splash to close" splash_closed
# The exit button lies at 672,16 (105 x 41) in the client area, below the menu bar.
xdotool mousemove --window "$wid" 724 62 click 1
ends_with_zero "its exit button"

# The setup tool from its entry: its window with its icon; "English" (at
# 64,176, 145 x 57) and the completion box's OK store the language.
start_from_entry "$id.Sprache"
wid=$(window_named '^Setup Zelvora 2$')
has_icon "$wid" "$id.Sprache"
wait_for "the setup window to get the focus" active "$wid"
xdo mousemove --window "$wid" 136 204 click 1
box=$(window_named '^Setup$')
type_into "$box" Return
ends_with_zero "its completion box"
grep -qaF $'"Schl\xfcssel"="Englisch"' "$XDG_CONFIG_HOME/Brumvik/Zelvora 2.reg" || {
  echo "the setup tool did not store English"; cat -A "$XDG_CONFIG_HOME/Brumvik/Zelvora 2.reg"; exit 1; }
echo "setup tool started from its entry, English stored"
