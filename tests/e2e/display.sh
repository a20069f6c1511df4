# Sourced by the end-to-end runs: a scratch folder, a virtual X display of our
# own and an empty settings folder; what was started goes when the run ends.
work=$(mktemp -d)
app=
xvfb=
e2e_cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap e2e_cleanup EXIT

# Xvfb picks a free display number and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 20 display <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"

# start_program COMMAND [ARGS...]: starts the program in the scratch folder,
# its output in $work/program.log; its process id goes to $app.
start_program() {
  (cd "$work" && exec "$@") >"$work/program.log" 2>&1 &
  app=$!
}

# window_named TITLE-PATTERN: the id of the program's visible window whose
# title matches, waiting for it to appear.
window_named() {
  timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n 1 || {
    echo "no window '$1' appeared" >&2; cat "$work/program.log" >&2; exit 1; }
}

# ends_with_zero WHAT: waits for the program to end after WHAT and checks that
# its exit code is 0.
ends_with_zero() {
  local code=0
  for _ in $(seq 1 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$app" 2>/dev/null; then
    echo "the program did not end after $1"; cat "$work/program.log"; exit 1
  fi
  wait "$app" || code=$?
  app=
  [ "$code" -eq 0 ] || { echo "exit code $code"; cat "$work/program.log"; exit 1; }
}
