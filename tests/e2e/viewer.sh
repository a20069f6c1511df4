#!/usr/bin/env bash
# Starts the real viewer under a virtual X display with a window manager,
# checks that its main window comes up centred with the program's title and
# that its start-up reads the settings (confirming the offline message, should
# the machine have no network), ends it with its exit button as a user would,
# and checks that the process ended with 0 and that ending wrote nothing.
# Usage: viewer.sh PATH-TO-ZELVORA
set -euo pipefail
viewer=$(realpath "$1")
source "$(dirname "$0")/display.sh"
source "$(dirname "$0")/viewer-start.sh"

start_viewer "$viewer"
cp "$hive" "$work/settings-before"

# The exit button lies at 672,16 (105 x 41) in the client area, below the menu bar.
xdo mousemove --window "$main" 724 62 click 1

ends_with_zero "its exit button"
cmp -s "$hive" "$work/settings-before" || fail "ending the viewer changed the settings"
echo "ended with exit code 0, nothing written"
