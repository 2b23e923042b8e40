#!/usr/bin/env bash
# Peak resident memory of linkcoder-cli on one big input, from /usr/bin/time -v.
# Usage: bench/cli_memory.sh [build-dir] [MiB]   (default 256 MiB; the figures in
# docs/performance.md are for 1024)
set -euo pipefail
cli=$(realpath "${CLI:-${1:-build}/cli/linkcoder-cli}")
mib=${2:-256}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One line of `mib` MiB of ASCII address, its link, and a link of `mib` MiB
# (of 0.75 x `mib` MiB of random bytes).
head -c $((mib * 3 << 18)) /dev/urandom | base64 -w0 > line
"$cli" encode --scheme qqdl --raw < line > line.link
head -c $((mib * 3 << 18)) /dev/urandom > bytes
"$cli" encode --scheme qqdl --raw < bytes > bytes.link

peak() {  # label, shell command, the input file
  local kib size
  size=$(stat -c %s "$3")
  kib=$( { /usr/bin/time -v sh -c "$2" > /dev/null; } 2>&1 | awk '/Maximum resident/ { print $6 }')
  awk -v label="$1" -v kib="$kib" -v size="$size" 'BEGIN {
    printf "%-28s %6d MiB in, %6d MiB peak: %.2f x the input\n", label, size / 1048576, kib / 1024,
      kib * 1024 / size }' 
}
echo "input: $mib MiB"
peak "encode, one line" "'$cli' encode --scheme qqdl < line" line
peak "decode, one line" "'$cli' decode < line.link" line.link
peak "--raw decode from a file" "'$cli' decode --raw < bytes.link" bytes.link
peak "--raw decode from a pipe" "cat bytes.link | '$cli' decode --raw" bytes.link
peak "--raw encode from a file" "'$cli' encode --scheme qqdl --raw < bytes" bytes
peak "--raw encode from a pipe" "cat bytes | '$cli' encode --scheme qqdl --raw" bytes
