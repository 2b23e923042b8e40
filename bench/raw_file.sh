#!/usr/bin/env bash
# `linkcoder-cli --raw` on a 64 MiB file of random bytes against GNU base64 on
# the same bytes: decode against `base64 -d`, encode against `base64 -w0`, median
# wall time of each and the ratio (the machine may be shared: the median
# shrugs off a slow round). Decode is to take at most 0.20 of base64's
# time, encode at most 0.30.
# Usage: bench/raw_file.sh [BUILD_DIR]
set -euo pipefail
cli=$(realpath "${1:-build}/cli/linkcoder-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c $((64 << 20)) /dev/urandom > bytes
base64 -w0 bytes > base64
"$cli" encode --scheme qqdl --raw < bytes > link
"$cli" decode --scheme qqdl --raw < link | cmp - bytes

# Prints "name: ours X ms, base64 Y ms, ratio Z" from hyperfine's figures.
compare() {
  local name=$1 ours=$2 theirs=$3
  hyperfine -w 3 -r 20 --export-json times.json "$ours" "$theirs" >&2
  python3 - "$name" <<'PY'
import json, sys
ours, theirs = (r["median"] for r in json.load(open("times.json"))["results"])
print(f"{sys.argv[1]}: linkcoder-cli {ours*1000:.1f} ms, base64 {theirs*1000:.1f} ms, "
      f"ratio {ours/theirs:.2f}")
PY
}

compare "decode --raw, 64 MiB" "'$cli' decode --scheme qqdl --raw < link" "base64 -d base64"
compare "encode --raw, 64 MiB" "'$cli' encode --scheme qqdl --raw < bytes" "base64 -w0 bytes"
