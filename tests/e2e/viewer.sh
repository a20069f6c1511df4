#!/usr/bin/env bash
# Starts the real viewer under a virtual X display, finds its main window by
# its title, ends it with its exit button as a user would, and checks that the
# process ended with 0 and wrote nothing.
# Usage: viewer.sh PATH-TO-ZELVORA
set -euo pipefail
viewer=$(realpath "$1")
source "$(dirname "$0")/display.sh"

start_program "$viewer"
wid=$(window_named '^Zelvora 2\.3\.0\.0$')
title=$(xdotool getwindowname "$wid")
[ "$title" = "Zelvora 2.3.0.0" ] || { echo "title is '$title'"; exit 1; }
echo "main window $wid: $title"

# The exit button lies at 672,16 (105 x 41) in the client area, below the menu bar.
sleep 1
xdotool mousemove --window "$wid" 724 62 click 1

ends_with_zero "its exit button"
if [ -n "$(ls -A "$XDG_CONFIG_HOME")" ]; then
  echo "the viewer wrote settings:"; find "$XDG_CONFIG_HOME"; exit 1
fi
echo "ended with exit code 0, nothing written"
