#!/usr/bin/env bash
# Starts the real setup tool under a virtual X display, clicks "English" as a
# user would, dismisses the completion box and checks that the tool ended
# with 0 and stored the English interface with the plain style.
# Usage: sprache.sh PATH-TO-SPRACHE
set -euo pipefail
tool=$(realpath "$1")
source "$(dirname "$0")/display.sh"

start_program "$tool"
wid=$(window_named '^Setup Zelvora 2$')
echo "window $wid: $(xdo getwindowname "$wid")"

# "English" lies at 64,176 (145 x 57) in the client area. The window manager
# gives the new window the focus; the click goes in once it has.
wait_for "the setup window to get the focus" active "$wid"
xdo mousemove --window "$wid" 136 204 click 1

box=$(window_named '^Setup$')
echo "completion box $box"
# Return presses its OK button.
type_into "$box" Return

ends_with_zero "its completion box"
settings="$XDG_CONFIG_HOME/Brumvik/Zelvora 2.reg"
[ -f "$settings" ] || fail "no settings file: $(find "$XDG_CONFIG_HOME")"
key=$(printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Brumvik\\Zelvora 2\\Sprache]\r')
for line in "$key" $'"Schl\xfcssel"="Englisch"\r' $'"Style"="Standard"\r' $'"Zahl"=dword:ffffffff\r'; do
  grep -qxF -- "$line" "$settings" || {
    echo "the settings file lacks $(printf %q "$line"):"; cat -A "$settings"; exit 1; }
done
echo "ended with exit code 0, English stored"
