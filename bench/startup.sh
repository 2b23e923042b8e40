#!/usr/bin/env bash
# Start-up of the window to its first frame (offscreen) against a bare Qt window
# that shows one empty widget: mean wall time over many runs and peak memory.
# The window is to take at most 1.3 times the bare window's time and memory.
# Usage: bench/startup.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

window="$build/bench/window_startup"
bare="$build/bench/bare_window_startup"
json=$(mktemp)
hyperfine -N -w 5 -r 40 --export-json "$json" "$bare" "$window" >&2
mean() { python3 -c "import json,sys; print(json.load(open('$json'))['results'][$1]['mean'])"; }
peak() { /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -n 1; }

bare_time=$(mean 0)
window_time=$(mean 1)
bare_peak=$(peak "$bare")
window_peak=$(peak "$window")
rm -f "$json"
python3 - "$bare_time" "$window_time" "$bare_peak" "$window_peak" <<'PY'
import sys
bare_time, window_time, bare_peak, window_peak = map(float, sys.argv[1:])
time_ratio, peak_ratio = window_time / bare_time, window_peak / bare_peak
print(f"first frame: window {window_time*1000:.1f} ms, bare {bare_time*1000:.1f} ms, ratio {time_ratio:.2f}")
print(f"peak memory: window {window_peak/1024:.1f} MiB, bare {bare_peak/1024:.1f} MiB, ratio {peak_ratio:.2f}")
sys.exit(0 if time_ratio <= 1.3 and peak_ratio <= 1.3 else 1)
PY
