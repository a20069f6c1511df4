#!/usr/bin/env bash
# Starts the real viewer under a virtual X display, finds its main window by
# its title, gives it the focus as a window manager would (its start-up then
# reads the settings), ends it with its exit button as a user would, and
# checks that the process ended with 0 and that ending wrote nothing.
# Usage: viewer.sh PATH-TO-ZELVORA
set -euo pipefail
viewer=$(realpath "$1")
source "$(dirname "$0")/display.sh"

start_program "$viewer"
wid=$(window_named '^Zelvora 2\.3\.0\.0$')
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
[ -f "$hive" ] || { echo "the start-up did not read the settings"; cat "$work/program.log"; exit 1; }
for _ in $(seq 1 15); do
  if box=$(xdotool search --onlyvisible --name '^Informationen$' | head -n 1); then
    xdotool windowfocus --sync "$box" key Return
    break
  fi
  sleep 0.2
done
# The splash closes by itself within three seconds.
sleep 3.5
cp "$hive" "$work/settings-before"

# The exit button lies at 672,16 (105 x 41) in the client area, below the menu bar.
xdotool mousemove --window "$wid" 724 62 click 1

ends_with_zero "its exit button"
cmp -s "$hive" "$work/settings-before" || { echo "ending the viewer changed the settings"; exit 1; }
echo "ended with exit code 0, nothing written"
