#!/usr/bin/env bash
# The real program under a real X server, driven as a user would: paste links
# through the input box's menu (a Thunder link, a FlashGet link in lower case as
# browsers write it, a chat line, two lines), decode them, copy the addresses
# out through the output box's menu, and read them back from the X clipboard; a
# failed decode leaves no old address. Then Return on the focused button and
# the message box it shows, and a 10 MiB link: the window must sit idle with it
# in a focused box, and its memory must not grow press after press. Then links
# handed over as a browser does: on the command line, three at once into the
# open window, through xdg-open with the capital F that chat programs write, to
# the window that follows a crashed one, and, when the open window does not
# answer, shown in a window of their own. Last, two starts at the same moment,
# again and again: one window.
# Usage: window_e2e.sh PROGRAM DESKTOP_ENTRY SCREENSHOT.png   (run inside scripts/with_x_server.sh)
set -euo pipefail
program=$1
desktop_entry=$2
screenshot=$3
here=$(dirname "$0")
# shellcheck source=window_lib.sh
. "$here/window_lib.sh"

address='http://example.com/下载/a.zip'
link='thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vz8LU2C9hLnppcFpa'
# The same address as a browser hands the other two schemes on, in lower case.
flashget_link='flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlLmNvbS/PwtTYL2EuemlwW0ZMQVNIR0VUXQ==&1926'
qqdl_link='qqdl://aHR0cDovL2V4YW1wbGUuY29tL8/C1NgvYS56aXA='
# Three episodes: http://example.com/1.zip, 2.zip and 3.zip.
episodes=(thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vMS56aXBaWg==
  thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vMi56aXBaWg==
  thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vMy56aXBaWg==)
episode_addresses=$'http://example.com/1.zip\nhttp://example.com/2.zip\nhttp://example.com/3.zip'

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
scratch=$(mktemp -d)
trap 'end_started; rm -rf "$XDG_RUNTIME_DIR" "$scratch"' EXIT

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
# Puts TEXT on the clipboard, once xclip serves it.
set_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard
  wait_until clipboard_is "$1" || fail "xclip did not serve '$1'"
}
visible_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
menu_open() { [ "$(visible_windows)" -gt 1 ]; }
menu_closed() { [ "$(visible_windows)" -eq 1 ]; }

# Opens the context menu of the box at X, Y and chooses its only item.
choose_menu_item() {
  xdotool mousemove --window "$wid" "$1" "$2" click 3
  wait_until menu_open || fail "no context menu opened at $1, $2"
  xdotool key Down Return
  wait_until menu_closed || fail "the context menu stayed open"
}

paste_in() { choose_menu_item 100 50; }                 # the input box: 粘贴
press() {                                               # a button of the group boxes
  case $1 in
    迅雷解密) xdotool mousemove --window "$wid" 436 35 click 1 ;;
    快车解密) xdotool mousemove --window "$wid" 436 67 click 1 ;;
  esac
}

# Copies the output box through 全部复制 and checks that the clipboard holds TEXT.
copy_out() {
  set_clipboard 'before the copy'
  xdotool mousemove --window "$wid" 176 196 click 1  # into the output box
  xdotool key ctrl+a
  choose_menu_item 176 196                           # 全部复制
  wait_until clipboard_is "$1" || fail "the clipboard holds '$(clipboard)', not '$1'"
}

# Pastes TEXT, presses BUTTON and copies out ADDRESS.
paste_decode_copy_out() {
  set_clipboard "$1"
  paste_in
  press "$2"
  copy_out "$3"
}

start_window
paste_decode_copy_out "$link" 迅雷解密 "$address"
import -window "$wid" "$screenshot"
echo "window e2e: pasted $link, decoded it and copied out $address"

paste_decode_copy_out "$flashget_link" 快车解密 "$address"
paste_decode_copy_out "下载地址：$link （复制到迅雷）" 迅雷解密 "$address"
paste_decode_copy_out "$(printf '%s\n' "${episodes[@]:0:2}")" 迅雷解密 "${episode_addresses%$'\n'*}"
echo "window e2e: a lower-case FlashGet link, a chat line and two lines decoded"

# A failed decode empties the output box: what is typed into it after the
# message is then all that it holds.
set_clipboard "$qqdl_link"
paste_in
press 迅雷解密
message=$(timeout 10 xdotool search --sync --onlyvisible --name '^linkcoder$' | head -n 1)
[ -n "$message" ] || fail "a QQ Xuanfeng link decoded with 迅雷解密 showed no message box"
xdotool windowactivate --sync "$message" key Return
wait_until menu_closed || fail "the message box stayed open"
xdotool mousemove --window "$wid" 176 196 click 1 key ctrl+End type 'x'
copy_out x
stop_window
echo "window e2e: a failed decode left no old address behind its message"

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
big_link=$scratch/big-link
{ printf AA; head -c $((7 << 20)) /dev/zero | tr '\0' 'a'; printf ZZ; } | base64 -w0 |
  sed 's|^|thunder://|' >"$big_link"
start_window
xclip -selection clipboard <"$big_link"
clipboard_has_big_link() { [ "$(clipboard | head -c 64)" = "$(head -c 64 "$big_link")" ]; }
wait_until clipboard_has_big_link || fail "xclip did not serve the 10 MiB link"
paste_in                                             # the 10 MiB link into the box
wait_until_idle
before=$(cpu_seconds)
sleep 3                                              # the caret blinks in the focused box
idle=$(awk -v a="$before" -v b="$(cpu_seconds)" 'BEGIN { printf "%d", (b - a) * 100 / 3 }')
[ "$idle" -le 25 ] || fail "idle with a 10 MiB link in the focused box, the window used $idle % of a core"
press 迅雷解密                                        # then Return presses it again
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

start_window "THUNDER://${link#thunder://}"
press 迅雷解密
copy_out "$address"
stop_window
echo "window e2e: opened with THUNDER://…, decoded it and copied out $address"

active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ]; }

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
wait_until active || fail "the window did not come to the front"
[ "$(($(xprop -root _NET_CLIENT_LIST_STACKING | awk '{ print $NF }')))" = "$wid" ] ||
  fail "the window is not on top"
xdotool key Return
copy_out "$address"
echo "window e2e: a second start handed $flashget_link over in $took ms; Return decoded it"

# Three episodes clicked at once: each start waits its turn, none is lost, and
# Return decodes them all, one address a line (in the order they arrived).
handing=()
for episode in "${episodes[@]}"; do
  "$program" "$episode" &
  handing+=($!)
done
for each in "${handing[@]}"; do wait "$each" || fail "a start of the three failed"; done
[ "$(xdotool search --onlyvisible --name quorvin | wc -l)" = 1 ] || fail "the three starts opened a window"
wait_until active || fail "the window did not come to the front"
xdotool key Return
set_clipboard 'before the copy'
xdotool mousemove --window "$wid" 176 196 click 1 key ctrl+a
choose_menu_item 176 196                             # 全部复制
clipboard_holds_episodes() { [ "$(clipboard | sort)" = "$episode_addresses" ]; }
wait_until clipboard_holds_episodes || fail "the output box holds '$(clipboard)'"
echo "window e2e: three links handed over at once were all taken and decoded"

# xdg-open, as a chat program calls it, with "Flashget" as it writes the scheme.
mkdir -p "$scratch/data/applications"
sed "s|^Exec=linkcoder |Exec=$program |" "$desktop_entry" >"$scratch/data/applications/linkcoder.desktop"
update-desktop-database "$scratch/data/applications"
# The desktop entry alone names the handlers, as on a desktop where nothing else claims them.
desktop=(env XDG_DATA_HOME="$scratch/data" XDG_DATA_DIRS="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
  XDG_CURRENT_DESKTOP= BROWSER=false)
for scheme in thunder Thunder flashget Flashget qqdl; do
  handler=$("${desktop[@]}" xdg-mime query default "x-scheme-handler/$scheme")
  [ "$handler" = linkcoder.desktop ] || fail "xdg-mime names '$handler' for $scheme: links"
done
"${desktop[@]}" xdg-open "Flashget://${flashget_link#flashget://}" ||
  fail "xdg-open did not hand the link to linkcoder"
wait_until active || fail "the window did not come to the front"
xdotool key Return
copy_out "$address"
echo "window e2e: xdg-open Flashget://… reached the window"

# A window that crashed leaves its socket: a new window starts all the same and
# takes the links of later starts, minimised or not.
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
start_window "$qqdl_link"
xdotool windowactivate --sync "$wid" key Return      # decoded, it gives way to the next link
xdotool windowminimize --sync "$wid"
"$program" "$link" || fail "the start after the crash failed"
[ "$(xdotool search --onlyvisible --name quorvin | wc -l)" = 1 ] || fail "the start after the crash opened a window"
wait_until active || fail "the window did not come to the front"
xdotool key Return                                   # 迅雷解密
copy_out "$address"
echo "window e2e: after a crash a new window started, and minimised took the next start's link"

# A window that does not answer (stopped) loses no link: after a few seconds the
# start opens a window of its own with the link.
stuck=$pid
kill -STOP "$stuck"
begun=$(date +%s%N)
start_window "$qqdl_link"
took=$(since)
xdotool windowactivate --sync "$wid" key Return      # QQ旋风解密
copy_out "$address"
kill -CONT "$stuck"
stop_window
pid=$stuck
stop_window
echo "window e2e: with the open window stopped, a start opened its own window after $took ms and decoded the link"

# Two starts at the same moment, as a double click in a browser makes them:
# one hands its link to the other's window and ends.
rounds=${WINDOW_E2E_RACE_ROUNDS:-12}
one_ended() { ! kill -0 "$first" 2>/dev/null || ! kill -0 "$second" 2>/dev/null; }
for round in $(seq 1 "$rounds"); do
  XDG_RUNTIME_DIR=$scratch/race-$round
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  "$program" "${episodes[0]}" &
  first=$!
  "$program" "${episodes[1]}" &
  second=$!
  started+=("$first" "$second")
  wait_until one_ended || fail "round $round: two starts at once opened two windows"
  if kill -0 "$first" 2>/dev/null; then pid=$first ended=$second; else pid=$second ended=$first; fi
  wait "$ended" || fail "round $round: the start that handed its link over failed"
  timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name quorvin >/dev/null ||
    fail "round $round: no window"
  stop_window
done
echo "window e2e: two starts at once gave one window, $rounds times out of $rounds"
