#!/usr/bin/env bash
# Starts the real viewer without a network (a network namespace of its own,
# with only the loopback), gives it the focus, and checks that its start-up
# tells the user so in the information box; after "OK" the viewer goes on and
# ends with 0 from its exit button.
# Usage: viewer-offline.sh PATH-TO-ZELVORA
set -euo pipefail
viewer=$(realpath "$1")
if [ "$(id -u)" -ne 0 ] || ! unshare -n true 2>/dev/null; then
  echo "a network namespace needs root here; skipped"
  exit 0
fi
source "$(dirname "$0")/display.sh"

start_program unshare -n "$viewer"
wid=$(window_named '^Zelvora 2\.3\.0\.0$')
xdotool windowfocus --sync "$wid"
box=$(window_named '^Informationen$')
echo "offline message shown: window $box"
xdotool windowfocus --sync "$box" key Return
# The splash follows the message and closes by itself within three seconds.
sleep 3.5
xdotool search --onlyvisible --name '^Informationen$' >/dev/null && { echo "the message stayed open"; exit 1; }
xdotool mousemove --window "$wid" 724 62 click 1
ends_with_zero "its exit button"
echo "ended with exit code 0"
