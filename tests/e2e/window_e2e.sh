#!/usr/bin/env bash
# The real program under a real X server, driven as a user would: paste a
# Thunder link through the input box's menu, decode it, copy the address out
# through the output box's menu, and read it back from the X clipboard; then
# the same for a link handed over on the command line, as a browser does.
# Then Return on the focused button, and a 10 MiB link: the window must sit idle
# with it in a focused box, and its memory must not grow press after press.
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

# Return presses the focused button, 迅雷解密 at start: the prompt is no Thunder link.
start_window
xdotool windowactivate --sync "$wid" key Return
message=$(timeout 10 xdotool search --sync --onlyvisible --name '^linkcoder$' | head -n 1)
[ -n "$message" ] || fail "Return on 迅雷解密 showed no message box"
xdotool key Return
stop_window
echo "window e2e: Return pressed the focused 迅雷解密"

# The CPU seconds the program has used so far.
cpu_seconds() { awk '{ printf "%.2f", ($14 + $15) / 100 }' "/proc/$pid/stat"; }
resident_mib() { awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$pid/status"; }
# Waits until the program has used no CPU for a moment: its press is done.
wait_until_idle() {
  local before after
  for _ in $(seq 1 100); do
    before=$(cpu_seconds)
    sleep 0.3
    after=$(cpu_seconds)
    [ "$before" = "$after" ] && return
  done
  fail "the window kept the processor busy"
}

big_link=$(mktemp)
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR" "$big_link"' EXIT
# A Thunder link of a 7 MiB address: "AA", the address, "ZZ", in Base64.
{ printf AA; head -c $((7 << 20)) /dev/zero | tr '\0' 'a'; printf ZZ; } | base64 -w0 |
  sed 's|^|thunder://|' >"$big_link"
start_window
xclip -selection clipboard <"$big_link"
choose_menu_item 100 50                              # 粘贴 the 10 MiB link into the box
wait_until_idle
before=$(cpu_seconds)
sleep 3                                              # the caret blinks in the focused box
idle=$(awk -v a="$before" -v b="$(cpu_seconds)" 'BEGIN { printf "%d", (b - a) * 100 / 3 }')
[ "$idle" -le 25 ] || fail "idle with a 10 MiB link in the focused box, the window used $idle % of a core"
xdotool mousemove --window "$wid" 436 35 click 1     # 迅雷解密; then Return presses it again
wait_until_idle
timeout 5 xdotool search --onlyvisible --name '^linkcoder$' >/dev/null &&
  fail "the 10 MiB link did not decode"
first=$(resident_mib)
for _ in $(seq 2 10); do
  xdotool key Return
  wait_until_idle
done
last=$(resident_mib)
[ "$last" -le $((first + ${WINDOW_E2E_ALLOWED_GROWTH_MIB:-60})) ] || fail "memory grew from $first MiB after one press to $last MiB after ten"
stop_window
echo "window e2e: 10 MiB link idle at $idle % of a core; $first MiB after one press, $last MiB after ten"

printf 'stale' | xclip -selection clipboard
start_window "THUNDER://${link#thunder://}"
pause
decode_and_copy_out
stop_window
echo "window e2e: opened with THUNDER://…, decoded it and copied out $address"
