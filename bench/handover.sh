#!/usr/bin/env bash
# How long a second start takes to hand its link to the open window and exit,
# which a browser waits on, beside `linkcoder --version` (a start that opens no
# display): Xvfb with openbox, hyperfine.
# Usage: bench/handover.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-40}
if [ -z "${HANDOVER_BENCH_DISPLAY:-}" ]; then
  HANDOVER_BENCH_DISPLAY=1 exec "$here/../scripts/with_x_server.sh" \
    "$here/../scripts/with_window_manager.sh" "$0" "$build" "$runs"
fi

XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
"$build/linkcoder" &
window=$!
trap 'kill "$window"; rm -rf "$XDG_RUNTIME_DIR"' EXIT
timeout 20 xdotool search --sync --onlyvisible --name quorvin >/dev/null
hyperfine --warmup 3 --runs "$runs" -N \
  "$build/linkcoder --version" "$build/linkcoder qqdl://YWJj"
