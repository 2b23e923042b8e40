#!/usr/bin/env bash
# Start-up of the window to its first frame (offscreen), against the plain Qt
# window a user would pick instead (the same captions, boxes and prompt in the
# same font) and, for scale, a bare Qt window that draws no text: mean wall
# time over many runs and peak memory. The window is to take at most 1.2 times
# the plain window's time and memory.
# Usage: bench/startup.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
json=$(mktemp)
trap 'rm -rf "$XDG_RUNTIME_DIR" "$json"' EXIT

programs=("$build/bench/bare_window_startup" "$build/bench/plain_window_startup"
  "$build/bench/window_startup")
hyperfine -N -w 5 -r 40 --export-json "$json" "${programs[@]}" >&2
peak() { /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -n 1; }
python3 - "$json" "$(peak "${programs[0]}")" "$(peak "${programs[1]}")" "$(peak "${programs[2]}")" <<'PY'
import json, sys
times = [r["mean"] for r in json.load(open(sys.argv[1]))["results"]]
peaks = [float(p) for p in sys.argv[2:]]
names = ["bare", "plain", "window"]
for name, t, p in zip(names, times, peaks):
    print(f"{name:>6}: first frame {t*1000:5.1f} ms, peak memory {p/1024:5.1f} MiB")
time_ratio, peak_ratio = times[2] / times[1], peaks[2] / peaks[1]
print(f"window / plain: time {time_ratio:.2f}, memory {peak_ratio:.2f} "
      f"(window / bare: {times[2] / times[0]:.2f}, {peaks[2] / peaks[0]:.2f})")
sys.exit(0 if time_ratio <= 1.2 and peak_ratio <= 1.2 else 1)
PY
