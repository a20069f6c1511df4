#!/usr/bin/env bash
# Starts the real viewer without a network (a network namespace of its own,
# with only the loopback) and checks that its start-up tells the user so in
# the information box, centred on the screen; after "OK" the splash follows,
# and the viewer ends with 0 from its exit button.
# Usage: viewer-offline.sh PATH-TO-ZELVORA
set -euo pipefail
viewer=$(realpath "$1")
if [ "$(id -u)" -ne 0 ] || ! unshare -n true 2>/dev/null; then
  echo "a network namespace needs root here; skipped"
  exit 0
fi
source "$(dirname "$0")/display.sh"
source "$(dirname "$0")/viewer-start.sh"

start_viewer unshare -n "$viewer"
[ -n "$box" ] || fail "no offline message came"
[ -n "$(find_window '^Informationen$')" ] && fail "the message stayed open"
xdo mousemove --window "$main" 724 62 click 1
ends_with_zero "its exit button"
echo "ended with exit code 0"
