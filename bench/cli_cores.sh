#!/usr/bin/env bash
# linkcoder-cli's threaded jobs on two cores against the same jobs on one, in
# one hyperfine run each (ratios of medians of the same moments):
# - busy: each of the two cores shared with a busy loop pinned to it (a
#   machine whose other work takes its share); the job on both cores is to
#   take at most 1.2 times the job on one of them;
# - idle: the processor time (user + system) of the job on both cores is to
#   be at most 1.15 times its time on one: threads that wait spend nothing.
# The jobs: encode and decode --raw of a 64 MiB file, line decode of a million
# links, scan of a page of a million links (105 MiB).
# Usage: bench/cli_cores.sh [BUILD_DIR] [RUNS]   (CORES=A,B picks the cores, default 0,1;
# CLI=PROGRAM another linkcoder-cli)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-10}
cli=$(realpath "${CLI:-$build/cli/linkcoder-cli}")
IFS=, read -r first second <<< "${CORES:-0,1}"
work=$(mktemp -d)
loops=()
stop_loops() {
  for pid in "${loops[@]}"; do kill "$pid" 2> /dev/null || true; done
  loops=()
}
trap 'stop_loops; rm -rf "$work"' EXIT
cd "$work"

head -c $((64 << 20)) /dev/urandom > bytes
"$cli" encode --scheme qqdl --raw < bytes > link
"$build/bench/scan_inputs" page.html links.txt

jobs=(
  "encode --raw, 64 MiB file|$cli encode --scheme qqdl --raw < bytes"
  "decode --raw, 64 MiB file|$cli decode --raw < link"
  "line decode, 1 M links|$cli decode < links.txt"
  "scan, 105 MiB page|$cli scan page.html"
)

# Runs each job on both cores and on the first, side by side; prints per job
# the ratio of `figure` ("median", or "cpu": user + system) on two to one.
compare() {
  local label=$1 figure=$2 commands=() job
  for job in "${jobs[@]}"; do
    commands+=("taskset -c $first,$second sh -c '${job#*|} > /dev/null'")
    commands+=("taskset -c $first sh -c '${job#*|} > /dev/null'")
  done
  hyperfine -N -w 2 -r "$runs" --export-json times.json "${commands[@]}" > /dev/null
  python3 - "$label" "$figure" "${jobs[@]}" <<'PY'
import json, sys
label, figure, jobs = sys.argv[1], sys.argv[2], sys.argv[3:]
results = json.load(open("times.json"))["results"]
def value(result):
    if figure == "median":
        return result["median"]
    return result["user"] + result["system"]
target = 1.2 if figure == "median" else 1.15
print(f"{label}: {'two cores' if figure == 'median' else 'cpu, two cores'} against one")
for index, job in enumerate(jobs):
    two, one = value(results[2 * index]), value(results[2 * index + 1])
    ratio = two / one
    print(f"  {job.split('|')[0]:<28} {two * 1000:8.1f} ms {one * 1000:8.1f} ms {ratio:6.2f} "
          f"(target {target}: {'yes' if ratio <= target else 'no'})")
PY
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), cores $first and $second"
compare "idle" cpu
for core in "$first" "$second"; do
  taskset -c "$core" sh -c 'while :; do :; done' &
  loops+=($!)
done
compare "busy (a loop on each core)" median
stop_loops
