#!/usr/bin/env bash
# The real program under a real X server, driven as a user would: paste a
# Thunder link through the input box's menu, decode it, copy the address out
# through the output box's menu, and read it back from the X clipboard; then
# the same for a link handed over on the command line, as a browser does.
# Usage: window_e2e.sh PROGRAM SCREENSHOT.png   (run inside xvfb-run)
set -euo pipefail
program=$1
screenshot=$2

caption='quorvin工作室专用 迅雷QQ旋风快车下载链解密工具 - By:quorvin'
address='http://example.com/下载/a.zip'
link='thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vz8LU2C9hLnppcFpa'

fail() {
  echo "window e2e: $*" >&2
  exit 1
}

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT

pause() { sleep 0.4; }

# Starts the program with the given arguments and waits for its window.
start_window() {
  "$program" "$@" &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'quorvin' | head -n 1)
  [ -n "$wid" ] || fail "no window appeared"
  [ "$(xdotool getwindowname "$wid")" = "$caption" ] || fail "caption is '$(xdotool getwindowname "$wid")'"
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH x $HEIGHT" = "505 x 269" ] || fail "client area is $WIDTH x $HEIGHT"
}

stop_window() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

# Opens the context menu of the box at X, Y and chooses its only item.
choose_menu_item() {
  xdotool mousemove --window "$wid" "$1" "$2" click 3
  pause
  xdotool key Down Return
  pause
}

# Presses 迅雷解密, copies the output box through 全部复制 and checks the clipboard.
decode_and_copy_out() {
  xdotool mousemove --window "$wid" 436 35 click 1   # 迅雷解密
  pause
  xdotool mousemove --window "$wid" 176 196 click 1  # into the output box
  xdotool key ctrl+a
  pause
  choose_menu_item 176 196                           # 全部复制
  local copied=""
  for _ in $(seq 1 20); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$copied" = "$address" ] && break
    sleep 0.2
  done
  [ "$copied" = "$address" ] || fail "the clipboard holds '$copied', not '$address'"
}

start_window
printf '%s' "$link" | xclip -selection clipboard
pause
choose_menu_item 100 50                              # the input box: 粘贴
decode_and_copy_out
import -window "$wid" "$screenshot"
stop_window
echo "window e2e: pasted $link, decoded it and copied out $address"

printf 'stale' | xclip -selection clipboard
start_window "THUNDER://${link#thunder://}"
pause
decode_and_copy_out
stop_window
echo "window e2e: opened with THUNDER://…, decoded it and copied out $address"
