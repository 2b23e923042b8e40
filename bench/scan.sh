#!/usr/bin/env bash
# linkcoder-cli scan of a 100 MiB web page with a million links, one a line and
# all on one line (as a minified page is), side by side with line-mode decode
# of the same links one a line, on 1, 2, 4 and all the processors it may use
# (taskset), in one hyperfine run for each count: medians, the ratios of scan
# to decode (target: at most 1.5), and each job's peak memory on all of them.
# Usage: bench/scan.sh [BUILD_DIR] [RUNS]   (needs hyperfine, python3 and taskset)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-10}
cli="$build/cli/linkcoder-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$build/bench/scan_inputs" page.html links.txt one-line.html
echo "page: $(du -m page.html | cut -f1) MiB, one line: $(du -m one-line.html | cut -f1) MiB," \
  "links: $(wc -l < links.txt)" >&2
cmp <("$cli" scan page.html) <("$cli" decode < links.txt)
cmp <("$cli" scan one-line.html) <("$cli" decode < links.txt)

processors=$(nproc)
jobs=(
  "$cli decode < links.txt"
  "$cli scan page.html"
  "$cli scan one-line.html"
  "$cli scan --format json page.html"
)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for count in 1 2 4 "$processors"; do
  [ "$count" -le "$processors" ] || continue
  commands=()
  for job in "${jobs[@]}"; do commands+=("taskset -c 0-$((count - 1)) sh -c '$job > /dev/null'"); done
  hyperfine -N -w 2 -r "$runs" --export-json "times-$count.json" "${commands[@]}" > /dev/null
  python3 - "$count" "times-$count.json" "${jobs[@]}" <<'PY'
import json, sys
count, times, jobs = sys.argv[1], sys.argv[2], sys.argv[3:]
medians = [r["median"] for r in json.load(open(times))["results"]]
print(f"{count} processor(s): decode {medians[0] * 1000:.1f} ms")
for job, median in zip(jobs[1:], medians[1:]):
    name = job.split(" ", 1)[1]
    print(f"  {name:45} {median * 1000:7.1f} ms  {median / medians[0]:.2f} x decode")
PY
done
peak() { /usr/bin/time -f %M sh -c "$1 > /dev/null" 2>&1 | tail -n 1; }
for job in "${jobs[@]}"; do
  echo "peak memory, $(echo "$job" | cut -d' ' -f2-): $(($(peak "$job") / 1024)) MiB"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
