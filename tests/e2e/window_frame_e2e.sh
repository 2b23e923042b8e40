#!/usr/bin/env bash
# The window at twice the size on a screen of 1280 x 900: the whole of it, the
# window manager's frame too, must be on the screen.
# Usage: window_frame_e2e.sh PROGRAM SCREENSHOT.png   (inside scripts/with_x_server.sh --screen 1280x900x24)
set -euo pipefail
program=$1
screenshot=$2
export QT_SCALE_FACTOR=2
# shellcheck source=window_lib.sh
. "$(dirname "$0")/window_lib.sh"

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'end_started; rm -rf "$XDG_RUNTIME_DIR"' EXIT

read -r screen_width screen_height < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
start_window
# The window is placed again once its frame is known.
for _ in $(seq 1 20); do
  read -r left right top bottom < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  # The client area's place on the screen (xdotool's counts the frame twice).
  read -r X Y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
  frame="$((X - left)),$((Y - top)) to $((X + WIDTH + right)),$((Y + HEIGHT + bottom))"
  [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] &&
    [ $((X + WIDTH + right)) -le "$screen_width" ] && [ $((Y + HEIGHT + bottom)) -le "$screen_height" ] &&
    break
  frame="off the screen: $frame"
  sleep 0.1
done
import -window root "$screenshot"
[[ "$frame" != off* ]] || fail "on a screen of $screen_width x $screen_height the frame is $frame"
stop_window
echo "window e2e: at a scale of $scale the frame lies on the $screen_width x $screen_height screen, at $frame"
