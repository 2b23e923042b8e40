#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing its windows.
# Usage: with_window_manager.sh COMMAND [ARGUMENT...]   (inside scripts/with_x_server.sh)
set -euo pipefail
openbox --sm-disable &
manager=$!
trap 'kill "$manager" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
"$@"
