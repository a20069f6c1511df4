# Sourced by the viewer's end-to-end runs, after display.sh.
hive="$XDG_CONFIG_HOME/Brumvik/Zelvora 2.reg"
main=
box=
splash=

# A window that may close any moment is checked while it is shown: fails
# only when it was measured off its centre and never came to it.
centred_while_shown() {
  local what=$1 id=$2 measured=
  while shown "$id"; do
    if centred "$id" "$3" "$4"; then
      echo "$what centred: frame $(frame_of "$id")"
      return 0
    fi
    frame_of "$id" >/dev/null && measured=$(frame_of "$id")
    sleep 0.05
  done
  [ -z "$measured" ] || fail "$what was not centred: frame at $measured"
  echo "$what closed before it could be measured"
}

# start_viewer COMMAND...: starts the viewer with no settings stored; checks its main window's title
# and that it is centred on the screen, frame included; and waits for the
# start-up activation to end: the settings read, the offline message (its id
# in $box, if it came) centred on the screen and confirmed with Return, and
# the splash (its id in $splash) centred on the desktop, deaf to Esc, gone by
# itself.
start_viewer() {
  box= splash=
  rm -f "$hive"
  clients_from=$(($(wc -l <"$work/clients.log") + 1))
  xevents_from=$(($(wc -l <"$work/xevents.log") + 1))
  start_program "$@"
  # The window manager gives the new main window the focus; its first
  # activation reads the settings key, which creates it. By then the main
  # window has its final native window (the first one it gets is replaced
  # when the browser engine comes up in it).
  wait_for "the start-up to read the settings" test -f "$hive"
  main=$(window_named '^Zelvora 2\.3\.0\.0$')
  local title
  title=$(xdo getwindowname "$main")
  [ "$title" = "Zelvora 2.3.0.0" ] || fail "title is '$title'"
  echo "main window $main: $title"
  expect_centred "the main window" "$main" "$screen_width" "$screen_height"

  local deadline=$((SECONDS + patience)) id
  # The splash (453 x 339) came and went: as a window the window manager
  # took, or, closing at once, as a window made and destroyed.
  until came_and_went "$main" $box || made_and_destroyed 453 339; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the start-up did not end: no splash came and went"
    kill -0 "$app" 2>/dev/null || fail "the program ended during its start-up"
    for id in $(managed_besides "$main" $box $splash); do
      local name
      name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
      if [ "$name" = "Informationen" ] && [ -z "$box" ]; then
        box=$id
        echo "offline message: window $box"
        transient_for "$box" "$main" || fail "the offline message is no window of the main window"
        expect_centred "the offline message" "$box" "$screen_width" "$screen_height"
        type_into "$box" Return
        wait_for "the offline message to close" gone "$box"
      elif [ "$name" != "Informationen" ] && [ -z "$splash" ] && shown "$id"; then
        splash=$id
        echo "splash: window $splash"
        transient_for "$splash" "$main" || fail "the splash is no window of the main window"
        centred_while_shown "the splash" "$splash" "$screen_width" "$screen_height"
        # Esc does not close it; its timers do.
        if shown "$splash"; then
          xdotool windowactivate "$splash" key Escape 2>/dev/null || true
        fi
      fi
    done
    sleep 0.05
  done
  echo "the start-up has ended"
}
