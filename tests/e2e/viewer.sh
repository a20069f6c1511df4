#!/usr/bin/env bash
# Starts the real viewer under a virtual X display, finds its main window by
# its title, gives it the focus as a window manager would (its start-up then
# reads the settings), ends it with its exit button as a user would, and
# checks that the process ended with 0 and that ending wrote nothing.
# Usage: viewer.sh PATH-TO-ZELVORA
set -euo pipefail
viewer=$(realpath "$1")

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 display <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"

cd "$work"
"$viewer" >"$work/viewer.log" 2>&1 &
app=$!

wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zelvora 2\.3\.0\.0$' | head -n 1) || {
  echo "no main window appeared"; cat "$work/viewer.log"; exit 1; }
title=$(xdotool getwindowname "$wid")
[ "$title" = "Zelvora 2.3.0.0" ] || { echo "title is '$title'"; exit 1; }
echo "main window $wid: $title"

xdotool windowfocus --sync "$wid"
# The start-up reads the settings key, which creates it; an offline machine
# shows a message first, which a user would confirm.
hive="$XDG_CONFIG_HOME/Brumvik/Zelvora 2.reg"
for _ in $(seq 1 50); do
  [ -f "$hive" ] && break
  sleep 0.2
done
[ -f "$hive" ] || { echo "the start-up did not read the settings"; cat "$work/viewer.log"; exit 1; }
sleep 1
if box=$(xdotool search --onlyvisible --name '^Informationen$' | head -n 1); then
  xdotool windowfocus --sync "$box" key Return
fi
# The splash closes by itself within three seconds.
sleep 3.5
cp "$hive" "$work/settings-before"

# The exit button lies at 672,16 (105 x 41) in the client area, below the menu bar.
xdotool mousemove --window "$wid" 724 62 click 1

code=0
for _ in $(seq 1 100); do
  if ! kill -0 "$app" 2>/dev/null; then break; fi
  sleep 0.2
done
if kill -0 "$app" 2>/dev/null; then
  echo "the viewer did not end after its exit button"; cat "$work/viewer.log"; exit 1
fi
wait "$app" || code=$?
app=
[ "$code" -eq 0 ] || { echo "exit code $code"; cat "$work/viewer.log"; exit 1; }
cmp -s "$hive" "$work/settings-before" || { echo "ending the viewer changed the settings"; exit 1; }
echo "ended with exit code 0, nothing written"
