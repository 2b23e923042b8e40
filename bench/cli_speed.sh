#!/usr/bin/env bash
# linkcoder-cli against the tools a user would use instead, side by side in one
# hyperfine run each: a piped --raw decode against `cat | cat` of the same
# bytes, and line mode against `base64 -d` of the same payloads one per line;
# medians, and the ratios the targets are about (decode at most 0.5 of
# base64's time, GBK addresses 1.3 of the ASCII job, the pipe 1.6 of cat | cat).
# Usage: bench/cli_speed.sh [build-dir]   (needs hyperfine and python3)
set -euo pipefail
cli=$(realpath "${1:-build}/cli/linkcoder-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 256 MiB of link through a pipe.
head -c $((192 << 20)) /dev/urandom | "$cli" encode --scheme qqdl --raw > "$work/link"

# A million Thunder links of 60 to 200 bytes, of ASCII and of GBK addresses,
# and the ASCII links' Base64 payloads one per line.
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
rng = random.Random(7)
ascii = "abcdefghijklmnopqrstuvwxyz0123456789-_"
chinese = "电影高清下载字幕音乐软件照片壁纸国语中字图片系统小说学习"
with open(f"{work}/ascii.txt", "w") as a, open(f"{work}/gbk.txt", "w", encoding="utf-8") as g:
    for _ in range(1_000_000):
        # Link length 10 + 4 * ceil((n + 4) / 3) for an n-byte address: n from 37 to 140.
        n = rng.randint(37, 140)
        a.write("http://dl.example.com/" + "".join(rng.choices(ascii, k=n - 26)) + ".zip\n")
        # Two bytes per character in code page 936.
        g.write("http://dl.example.com/" + "".join(rng.choices(chinese, k=(n - 26) // 2)) + ".zip\n")
PY
"$cli" encode --scheme thunder < "$work/ascii.txt" > "$work/ascii.links"
"$cli" encode --scheme thunder < "$work/gbk.txt" > "$work/gbk.links"
cut -c11- "$work/ascii.links" > "$work/payloads"

cd "$work"
# Prints each named pair's medians and the ratio of the first to the second.
ratios() {
  python3 - "$@" <<'PY'
import json, sys
medians = [r["median"] for r in json.load(open("times.json"))["results"]]
for name, ours, theirs in zip(sys.argv[1::3], sys.argv[2::3], sys.argv[3::3]):
    a, b = medians[int(ours)], medians[int(theirs)]
    print(f"{name}: {a*1000:.0f} ms against {b*1000:.0f} ms, ratio {a/b:.2f}")
PY
}
hyperfine -N -w 2 -r 15 --export-json times.json \
  "sh -c 'cat link | cat > /dev/null'" \
  "sh -c 'cat link | $cli decode --raw > /dev/null'"
ratios "--raw decode of 256 MiB through a pipe, against cat | cat" 1 0
hyperfine -N -w 2 -r 15 --export-json times.json \
  "sh -c 'base64 -d payloads > /dev/null'" \
  "sh -c '$cli decode --scheme thunder < ascii.links > /dev/null'" \
  "sh -c '$cli decode --scheme thunder < gbk.links > /dev/null'"
ratios "line decode, against base64 -d of the payloads" 1 0 \
  "line decode of GBK addresses, against the ASCII job" 2 1
