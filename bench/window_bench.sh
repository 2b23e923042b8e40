#!/usr/bin/env bash
# The window with a 1 MiB and a 10 MiB Thunder link on Xvfb with a window
# manager: paste, decode, idle CPU with the caret in the box, memory after 1
# and after 20 presses. Each size runs in a fresh process.
# Usage: bench/window_bench.sh [BUILD_DIR] [IDLE_MILLISECONDS]
set -euo pipefail
build=${1:-build}
idle=${2:-10000}
here=$(cd "$(dirname "$0")" && pwd)
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
for mebibytes in 1 10; do
  "$here/../scripts/with_x_server.sh" "$here/../scripts/with_window_manager.sh" \
    "$build/bench/window_bench" "$mebibytes" "$idle"
done
