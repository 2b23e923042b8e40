#!/usr/bin/env bash
# The real program under a real X server, driven as a user would: paste a
# Thunder link through the input box's menu, decode it, copy the address out
# through the output box's menu, and read it back from the X clipboard; then
# the same for a link handed over on the command line, as a browser does.
# Then Return on the focused button and the message box it shows, and a 10 MiB
# link: the window must sit idle with it in a focused box, and its memory must
# not grow press after press. Last, second starts with a link: handed to the
# open window, to the window that follows a crashed one, and, when the open
# window does not answer, shown in a window of their own.
# Usage: window_e2e.sh PROGRAM SCREENSHOT.png   (run inside xvfb-run)
set -euo pipefail
program=$1
screenshot=$2
here=$(dirname "$0")
# shellcheck source=window_lib.sh
. "$here/window_lib.sh"

address='http://example.com/下载/a.zip'
link='thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vz8LU2C9hLnppcFpa'
# The same address as a browser hands the other two schemes on, in lower case.
flashget_link='flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlLmNvbS/PwtTYL2EuemlwW0ZMQVNIR0VUXQ===&tornave'
qqdl_link='qqdl://aHR0cDovL2V4YW1wbGUuY29tL8/C1NgvYS56aXA='

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
big_link=$(mktemp)
trap 'end_started; rm -rf "$XDG_RUNTIME_DIR" "$big_link"' EXIT

# Opens the context menu of the box at X, Y and chooses its only item.
choose_menu_item() {
  xdotool mousemove --window "$wid" "$1" "$2" click 3
  pause
  xdotool key Down Return
  pause
}

# Copies the output box through 全部复制 and checks that the clipboard holds the address.
copy_out() {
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

# Presses 迅雷解密 and copies the output out.
decode_and_copy_out() {
  xdotool mousemove --window "$wid" 436 35 click 1   # 迅雷解密
  pause
  copy_out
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
# The box asks for no button to minimise or maximise it (Motif: functions 8 and 16,
# decorations 32 and 64), and the window manager offers no maximising.
read -r flags functions decorations _ < <(xprop -id "$message" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
[ $((flags & 3)) = 3 ] || fail "the message box names no functions and decorations: $flags"
[ $((functions & 24)) = 0 ] || fail "the message box asks to be minimised or maximised: $functions"
[ $((decorations & 96)) = 0 ] || fail "the message box asks for buttons to minimise or maximise: $decorations"
xprop -id "$message" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the message box can be maximised"
xdotool key Return
stop_window
echo "window e2e: Return pressed the focused 迅雷解密; the message box has no minimise or maximise function"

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

# Waits for window $wid to be the active one.
wait_until_active() {
  for _ in $(seq 1 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ] && return
    sleep 0.1
  done
  fail "the window did not come to the front"
}

# Milliseconds since $begun (from date +%s%N).
since() { echo $((($(date +%s%N) - begun) / 1000000)); }

# A link clicked in a browser while the window is open, behind another: the
# second start hands it over, no second window opens, the first comes to the
# front with the focus on 快车解密, and Return decodes it.
start_window -style Fusion                           # Qt's own options start it as ever
xlogo &
started+=($!)
cover=$(timeout 10 xdotool search --sync --onlyvisible --class xlogo | head -n 1)
xdotool windowactivate --sync "$cover"
begun=$(date +%s%N)
"$program" "$flashget_link" || fail "the second start failed"
took=$(since)
[ "$(xdotool search --onlyvisible --name quorvin | wc -l)" = 1 ] || fail "the second start opened a window"
wait_until_active
[ "$(($(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }')))" = "$wid" ] ||
  fail "the window is not on top"
xdotool key Return
pause
copy_out
echo "window e2e: a second start handed $flashget_link over in $took ms; Return decoded it"

# A window that crashed leaves its socket: a new window starts all the same and
# takes the links of later starts, minimised or not.
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
start_window "$qqdl_link"
xdotool windowminimize --sync "$wid"
"$program" "$link" || fail "the start after the crash failed"
[ "$(xdotool search --onlyvisible --name quorvin | wc -l)" = 1 ] || fail "the start after the crash opened a window"
wait_until_active
xdotool key Return                                   # 迅雷解密
pause
copy_out
echo "window e2e: after a crash a new window started, and minimised took the next start's link"

# A window that does not answer (stopped) loses no link: after a few seconds the
# start opens a window of its own with the link.
stuck=$pid
kill -STOP "$stuck"
begun=$(date +%s%N)
start_window "$qqdl_link"
took=$(since)
xdotool windowactivate --sync "$wid" key Return      # QQ旋风解密
pause
copy_out
kill -CONT "$stuck"
stop_window
pid=$stuck
stop_window
echo "window e2e: with the open window stopped, a start opened its own window after $took ms and decoded the link"
