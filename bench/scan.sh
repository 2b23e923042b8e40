#!/usr/bin/env bash
# linkcoder-cli scan of a 100 MiB web page with a million links, side by side with
# line-mode decode of the same links one per line: wall time and peak memory.
# Usage: bench/scan.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cli="$build/cli/linkcoder-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/scan_inputs" "$work/page.html" "$work/links.txt"
echo "page: $(du -m "$work/page.html" | cut -f1) MiB, links: $(wc -l < "$work/links.txt")" >&2
cmp <("$cli" scan "$work/page.html") <("$cli" decode < "$work/links.txt") >&2

hyperfine -N -w 2 -r 10 \
  -n 'scan page.html' "$cli scan $work/page.html" \
  -n 'scan --format json page.html' "$cli scan --format json $work/page.html" \
  -n 'decode < links.txt' "sh -c '$cli decode < $work/links.txt'"
peak() { /usr/bin/time -f %M sh -c "$1" 2>&1 >/dev/null | tail -n 1; }
echo "peak memory: scan $(($(peak "$cli scan $work/page.html") / 1024)) MiB," \
  "decode $(($(peak "$cli decode < $work/links.txt") / 1024)) MiB"
