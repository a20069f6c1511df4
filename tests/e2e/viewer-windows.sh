#!/usr/bin/env bash
# The viewer's version-check and About windows as a user meets them, under a
# window manager: opened from the "Hilfe" menu, centred on the main window
# with their frames; the About window minimised with its minimise box comes
# back with the main window and closes with Esc; the version-check window
# closes with its "OK" button; then the main window is usable again and its
# exit button ends the viewer with 0.
# Usage: viewer-windows.sh PATH-TO-ZELVORA
set -euo pipefail
viewer=$(realpath "$1")
source "$(dirname "$0")/display.sh"
source "$(dirname "$0")/viewer-start.sh"

start_viewer "$viewer"

# open_from_help TITLE-PATTERN UPS: opens the "Hilfe" menu from the menu bar
# with the mouse and the arrow keys ("Programm", two menus to the right, then
# UPS times Up from the bottom) and picks the item; waits for the window.
open_from_help() {
  local keys=(Right Right) i id
  for ((i = 0; i < $2; i++)); do keys+=(Up); done
  type_into "$main" Escape
  # "Programm" is the first entry of the menu bar, at the client area's top left.
  xdo mousemove --window "$main" 20 10 click 1
  xdo key "${keys[@]}" Return
  window_named "$1"
}

# secondary_as_designed PATTERN: the visible window with that title (its id
# in $found) is a window of the main window's for the window manager:
# transient for it and modal, and centred on it. The title is looked up anew
# each time: a window that hosts the browser engine gets a new native window
# as it first comes up.
found=
secondary_as_designed() {
  found=$(find_window "$1") && [ -n "$found" ] &&
    transient_for "$found" "$main" &&
    xprop -id "$found" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MODAL &&
    centred_on "$found" "$main"
}

# check_secondary WHAT PATTERN: waits for that; then checks that the window
# is modal for the user too: the main window's exit button does nothing while
# it is shown (had it ended the program, the next step would find it gone).
check_secondary() {
  local deadline=$((SECONDS + patience))
  until secondary_as_designed "$2"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$1 ($found) is not a modal window of the main window \
centred on it: $(xprop -id "$found" WM_TRANSIENT_FOR _NET_WM_STATE 2>&1 | tr '\n' ' ')\
frame at $(frame_of "$found"), the main window's at $(frame_of "$main")"
    sleep 0.1
  done
  echo "$1 $found: modal, transient for the main window, centred on it: frame $(frame_of "$found")"
  xdo mousemove --window "$main" 724 62 click 1
}

# About: the last item of the help menu.
open_from_help '^Form4$' 1 >/dev/null
check_secondary "the About window" '^Form4$'
about=$found

# Its minimise box: the window manager minimises it with the main window, the
# two come back together when the user restores the main window (its taskbar
# button), or, were the main window still up, clicks on it.
xdo windowminimize "$about"
wait_for "the About window to be minimised" minimised "$about"
if shown "$main"; then
  xdo mousemove --window "$main" 500 400 click 1
else
  echo "minimised with the main window"
  xdo windowactivate "$main"
fi
wait_for "the main window to come back" shown "$main"
wait_for "the About window to come back with it" shown "$about"
echo "the About window is back"
check_secondary "the About window" '^Form4$'
[ "$found" = "$about" ] || fail "another window came back: $found"
type_into "$about" Escape
wait_for "Esc to close the About window" gone "$about"
echo "Esc closed the About window"

# Version check: the item above it; "OK" lies at 216,224 (75 x 25).
open_from_help '^Form3$' 2 >/dev/null
check_secondary "the version-check window" '^Form3$'
version=$found
xdo mousemove --window "$version" 253 236 click 1
wait_for "OK to close the version-check window" gone "$version"
echo "OK closed the version-check window"

# The main window takes input again: its exit button ends the program.
xdo mousemove --window "$main" 724 62 click 1
ends_with_zero "its exit button"
echo "ended with exit code 0"
