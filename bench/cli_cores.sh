#!/usr/bin/env bash
# linkcoder-cli's threaded jobs on two cores against the same jobs on one,
# each pair run in turn (bench/paired.py: ratios of runs of the same moment):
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
here=$(dirname "$(realpath "$0")")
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

# Each job on both cores (A) beside the job on the first (B), held to `target`.
compare() {
  local target=$1 arguments=() job
  for job in "${jobs[@]}"; do
    arguments+=("${job%%|*}" "$target"
      "taskset -c $first,$second sh -c '${job#*|} > /dev/null'"
      "taskset -c $first sh -c '${job#*|} > /dev/null'")
  done
  "$here/paired.py" "$runs" "${arguments[@]}"
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), cores $first and $second"
echo "idle: two cores (A) against one (B)"
compare cpu:1.15
for core in "$first" "$second"; do
  taskset -c "$core" sh -c 'while :; do :; done' &
  loops+=($!)
done
echo "busy, a loop on each core: two cores (A) against one (B)"
compare 1.2
stop_loops
