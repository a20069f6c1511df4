# Sourced by the end-to-end runs: a scratch folder, a virtual X display of our
# own with a window manager (openbox) on it, and an empty settings folder; what
# was started goes when the run ends.
#
# Every wait waits for its condition, up to a generous limit ($patience
# seconds): the machine that runs the tests may be loaded. Windows come and go
# while they are looked at, so an xdotool call that finds a window gone is
# repeated, and a window is searched anew before each action.
patience=${E2E_PATIENCE:-120}
work=$(mktemp -d)
app=
xvfb=
wm=
spy=
xevents=
e2e_cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$spy" ] && kill "$spy" 2>/dev/null || true
  [ -n "$xevents" ] && kill "$xevents" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap e2e_cleanup EXIT

# fail MESSAGE: ends the run with MESSAGE and the program's output.
fail() {
  echo "$1"
  if [ -s "$work/program.log" ]; then
    echo "--- program output"; cat "$work/program.log"
  fi
  exit 1
}

# wait_for WHAT COMMAND [ARGS...]: runs COMMAND until it succeeds; fails the
# run with "WHAT" after $patience seconds.
wait_for() {
  local what=$1; shift
  local deadline=$((SECONDS + patience))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${patience}s: $what"
    sleep 0.1
  done
}

# xdo ARGS...: xdotool, repeated while it fails (a window that went away in
# the middle of a call gives BadWindow); its output on success.
xdo() {
  local deadline=$((SECONDS + patience)) out
  until out=$(xdotool "$@" 2>>"$work/xdotool.log"); do
    [ "$SECONDS" -lt "$deadline" ] || fail "xdotool $* kept failing: $(tail -n 3 "$work/xdotool.log")"
    sleep 0.1
  done
  [ -z "$out" ] || printf '%s\n' "$out"
}

# Xvfb picks a free display number and writes it to the pipe. It keeps its
# state when its last client leaves (-noreset): a server that reset itself
# then would turn away the next client while it does.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t "$patience" display <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"
wait_for "the X display to answer" xprop -root -len 0 _NET_SUPPORTED
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
screen_width=1280
screen_height=1024

# The window manager manages windows once it has named itself on the root
# window's supporting check window.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
wm_running() {
  kill -0 "$wm" 2>/dev/null || { echo "openbox ended"; cat "$work/openbox.log"; exit 1; }
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '"Openbox"'
}
wait_for "openbox to manage the display" wm_running

# Every change of the managed windows, one line each, so that a window that
# came and went between two looks is seen all the same.
stdbuf -oL xprop -root -spy _NET_CLIENT_LIST >"$work/clients.log" 2>/dev/null &
spy=$!
# And every window made and destroyed at the top level, managed or not: a
# window that closes at once may be gone before the window manager takes it.
stdbuf -oL xev -root -event substructure >"$work/xevents.log" 2>/dev/null &
xevents=$!

# start_program COMMAND [ARGS...]: starts the program in the scratch folder,
# its output in $work/program.log; its process id goes to $app.
start_program() {
  (cd "$work" && exec "$@") >"$work/program.log" 2>&1 &
  app=$!
}

# find_window TITLE-PATTERN: the id of the first visible window whose title
# matches, if there is one now.
find_window() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# window_named TITLE-PATTERN: the id of the visible window whose title
# matches, waiting for it to appear.
window_named() {
  local deadline=$((SECONDS + patience)) id
  until id=$(find_window "$1") && [ -n "$id" ]; do
    kill -0 "$app" 2>/dev/null || fail "the program ended while waiting for '$1'"
    [ "$SECONDS" -lt "$deadline" ] || fail "no window '$1' appeared"
    sleep 0.1
  done
  echo "$id"
}

# shown ID: the window is mapped (not minimised, not withdrawn).
shown() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# minimised ID: the window manager holds the window iconic.
minimised() {
  xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'
}

# gone ID: the window is neither mapped nor iconic: closed.
gone() {
  ! shown "$1" && ! minimised "$1"
}

# frame_of ID: "left top width height" of the window with the frame the window
# manager put around it.
frame_of() {
  local info extents l=0 r=0 t=0 b=0 x y w h
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/^ *Width: *//p' <<<"$info")
  h=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$extents" ] && read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# centred ID CX2 CY2: the window's frame is centred on the point whose doubled
# coordinates are CX2, CY2, to a pixel.
centred() {
  local frame x y w h
  frame=$(frame_of "$1") || return 1
  read -r x y w h <<<"$frame"
  local dx=$((2 * x + w - $2)) dy=$((2 * y + h - $3))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

# doubled_centre ID: "CX2 CY2", the doubled centre of the window's frame.
doubled_centre() {
  local frame x y w h
  frame=$(frame_of "$1") || return 1
  read -r x y w h <<<"$frame"
  echo "$((2 * x + w)) $((2 * y + h))"
}

# centred_on ID OTHER: the window's frame is centred on the other's, to a pixel.
centred_on() {
  local centre
  centre=$(doubled_centre "$2") || return 1
  centred "$1" $centre
}

# expect_centred WHAT ID (CX2 CY2 | OTHER): waits for the window's frame to be
# centred on the point with the doubled coordinates CX2, CY2, or on the frame
# of the window OTHER (read anew each time: the window manager moves frames
# about while it minimises or restores them), else fails with where it is.
expect_centred() {
  local what=$1 id=$2 deadline=$((SECONDS + patience))
  shift 2
  local check on
  if [ $# -eq 1 ]; then
    check=(centred_on "$id" "$1") on="the window $1"
  else
    check=(centred "$id" "$1" "$2") on="$(($1 / 2)),$(($2 / 2))"
  fi
  until "${check[@]}"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what is not centred on $on: frame at $(frame_of "$id")"
    sleep 0.1
  done
  local x y w h
  read -r x y w h <<<"$(frame_of "$id")"
  echo "$what centred: frame ${w}x$h at $x,$y"
}

# transient_for ID MAIN: the window manager holds the window as a window of MAIN.
transient_for() {
  local parent
  parent=$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$parent" ] && [ "$((parent))" -eq "$2" ]
}

# Only the log from line $clients_from on counts (set it before a program
# starts: the X server hands a later program the same window ids).
clients_from=1

# came_and_went ID...: a managed window other than those named appeared after
# the first of them and has been withdrawn again, by the log of the managed
# windows.
came_and_went() {
  local known=" $* " line id seen=" " first
  first=$(printf '0x%x\\b' "$1")
  while read -r line; do
    for id in $(grep -o '0x[0-9a-f]*' <<<"$line"); do
      id=$((id))
      case "$known" in *" $id "*) continue ;; esac
      seen="$seen$id "
    done
  done < <(tail -n "+$clients_from" "$work/clients.log" | sed -n "/$first/,\$p")
  local last
  last=$(tail -n 1 "$work/clients.log")
  for id in $seen; do
    grep -q "$(printf '0x%x\\b' "$id")" <<<"$last" || return 0
  done
  return 1
}

# made_and_destroyed WIDTH HEIGHT: a top-level window of that size was made
# and has been destroyed again, by the log of the top-level windows.
# Only the log from line $xevents_from on counts (set it before a program
# starts, so that an earlier program's windows do not).
xevents_from=1
made_and_destroyed() {
  local id events
  events=$(tail -n "+$xevents_from" "$work/xevents.log")
  for id in $(grep -A1 '^CreateNotify event' <<<"$events" |
                sed -n "s/.*window \(0x[0-9a-f]*\), ([-0-9]*,[-0-9]*), width $1, height $2\$/\1/p"); do
    grep -A1 '^DestroyNotify event' <<<"$events" | grep -q "window $id\$" && return 0
  done
  return 1
}

# managed_besides ID...: ids of the windows managed now other than those named.
managed_besides() {
  local known=" $* " id
  for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    id=$((id))
    case "$known" in *" $id "*) ;; *) echo "$id" ;; esac
  done
}

# ends_with_zero WHAT: waits for the program to end after WHAT and checks that
# its exit code is 0.
ends_with_zero() {
  local code=0 deadline=$((SECONDS + patience))
  while kill -0 "$app" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the program did not end after $1"
    sleep 0.1
  done
  wait "$app" || code=$?
  app=
  [ "$code" -eq 0 ] || fail "exit code $code"
}

# active ID: the window manager has given ID the focus.
active() {
  local now
  now=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$now" ] && [ "$((now))" -eq "$1" ]
}

# type_into ID KEYS...: gives the window the focus, as a click on it would, and
# types the keys there.
type_into() {
  local id=$1; shift
  xdo windowactivate "$id"
  wait_for "window $id to get the focus" active "$id"
  xdo key "$@"
}
