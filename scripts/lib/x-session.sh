# Sourced by the screenshot scripts after `cd` to the project: re-runs the script on a virtual X
# server (Xvfb 1280x1024) unless it runs on one already, gives it throw-away settings, data and
# runtime folders ($work), starts openbox, and offers start_server, which starts the stand-in
# server over BUILD_DIR's demo data on free ports (further options its own, "--database FILE")
# and sets $port and $server. The server, the window manager and $program (when the script
# sets it) are stopped at the end.
. scripts/lib/build.sh
if [ -z "${ZABKO_IN_XVFB:-}" ]; then
  export ZABKO_IN_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/Kestrani" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
server="" wm="" program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  kill $server $wm 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
openbox > /dev/null 2>&1 &
wm=$!

# The stand-in server on four free ports from PORT up: it lists its servers once all of them
# take connections, and ends at once when a port is taken, when another is tried.
start_server() {
  local attempt
  for attempt in 1 2 3 4 5; do
    port=${ZABKO_SCREENSHOT_PORT:-$((20000 + RANDOM % 20000))}
    "$BUILD_DIR/devserver/zabko-devserver" --port "$port" --data "$BUILD_DIR/data" "$@" \
      > "$work/server.log" 2>&1 &
    server=$!
    until grep -qs '^default ' "$work/server.log" || ! kill -0 "$server" 2>/dev/null; do sleep 0.05; done
    kill -0 "$server" 2>/dev/null && return 0
    wait "$server" || true
    server=""
  done
  cat "$work/server.log" >&2
  echo "$(basename "$0"): the stand-in server did not start" >&2
  exit 1
}

# Waits until CONDITION (a shell command) holds, for at most SECONDS; fails, naming WHAT, when
# $program ends first or time runs out. The script defines alive and fail.
wait_for() {
  local what=$1 seconds=$2 condition=$3 end=$(( $(date +%s) + $2 ))
  until eval "$condition"; do
    alive || fail "the program ended before $what"
    [ "$(date +%s)" -lt "$end" ] || fail "no $what within ${seconds}s"
    sleep 0.1
  done
}
# The windows of $program that the X server shows, one id a line.
program_windows() { xdotool search --onlyvisible --pid "$program" 2>/dev/null || true; }
# Whether the X server shows the window (mapped, with every ancestor mapped). The tools' reports
# are read whole before they are looked at: a reader that stops at its first match (grep -q)
# can end the tool by SIGPIPE while it still writes, which pipefail takes for a failure.
viewable() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  [[ $info == *IsViewable* ]]
}
# The window of $program that has the X server's input focus (xdotool getwindowfocus), when one
# has it: the keys the X server gets go to it. The window manager names a window active
# (_NET_ACTIVE_WINDOW) as it starts to move the focus there, which may not have come yet.
program_focus_window() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [[ $'\n'$(program_windows)$'\n' == *$'\n'$focus$'\n'* ]] || return 1
  echo "$focus"
}
# Presses KEY (xdotool key) once WINDOW has the X input focus, waited for as wait_for waits (at
# most 15 s): a key sent while the focus still moves goes to another window, or to none.
key_to() {
  local target=$1 key=$2
  wait_for "the keyboard on window $target for $key" 15 \
    '[ "$(xdotool getwindowfocus 2>/dev/null)" = "$target" ]'
  xdotool key --clearmodifiers "$key"
}
# Presses KEY once a box or dialog of $program has the X input focus (at most 15 s); its id in
# $dialog.
key_to_dialog() {
  wait_for "a box or dialog with the keyboard for $1" 15 \
    'dialog=$(program_focus_window) && dialog_window "$dialog"'
  xdotool key --clearmodifiers "$1"
}
# Whether the window is a dialog or box (a window of its own, not a program's main window).
dialog_window() {
  local type
  type=$(xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null) || return 1
  [[ $type == *_NET_WM_WINDOW_TYPE_DIALOG* ]]
}
