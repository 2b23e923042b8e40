# shellcheck shell=bash disable=SC2154  # $program is the sourcing script's
# What the end-to-end tests of the window share; sourced with $program set,
# inside scripts/with_x_server.sh and a window manager. Sizes scale with $QT_SCALE_FACTOR.

caption='quorvin工作室专用 迅雷QQ旋风快车下载链解密工具 - By:quorvin'
scale=${QT_SCALE_FACTOR:-1}

fail() {
  echo "window e2e: $*" >&2
  exit 1
}

# Waits until the command succeeds, for at most ten seconds, looking every
# 50 ms; fails when it never does.
wait_until() {
  for _ in $(seq 1 200); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

# Windows started here, ended when the test ends however it ends.
started=()
end_started() { for p in "${started[@]}"; do kill -9 "$p" 2>/dev/null || true; done; }

# Starts the program with the given arguments and waits for its window: $pid, $wid.
start_window() {
  "$program" "$@" &
  pid=$!
  started+=("$pid")
  wid=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name 'quorvin' | head -n 1)
  [ -n "$wid" ] || fail "no window appeared"
  [ "$(xdotool getwindowname "$wid")" = "$caption" ] || fail "caption is '$(xdotool getwindowname "$wid")'"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH x $HEIGHT" = "$((505 * scale)) x $((269 * scale))" ] || fail "client area is $WIDTH x $HEIGHT"
}

stop_window() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}
