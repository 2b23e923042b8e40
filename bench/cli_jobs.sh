#!/usr/bin/env bash
# linkcoder-cli's jobs against cat of the same input, all in one hyperfine
# run (the machine may be shared: each ratio compares medians of the same
# moments): --raw encode and decode of a 64 MiB file against `cat FILE`,
# --raw decode of a 256 MiB link through a pipe against `cat | cat`, line
# mode on a million links (ASCII and GBK addresses) against `cat`, scan of a
# page with a million links against line-mode decode of the links alone,
# and 10 M lines that are no links against 10 M links. Outputs go to
# /dev/null, the failing lines' messages too (joined to standard output, as
# one file) or to a file. Targets: 1.2, 1.2, 1.3, 4, 4, 1.5, 3.
# Usage: bench/cli_jobs.sh [BUILD_DIR] [RUNS]   (needs hyperfine and python3; CLI=PROGRAM
# another linkcoder-cli, BUILD_DIR's bench/scan_inputs still making the page)
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-15}
cli=$(realpath "${CLI:-$build/cli/linkcoder-cli}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

head -c $((64 << 20)) /dev/urandom > bytes
"$cli" encode --scheme qqdl --raw < bytes > link
head -c $((192 << 20)) /dev/urandom | "$cli" encode --scheme qqdl --raw > link256
python3 - <<'PY'
import random
rng = random.Random(7)
ascii = "abcdefghijklmnopqrstuvwxyz0123456789-_"
chinese = "电影高清下载字幕音乐软件照片壁纸国语中字图片系统小说学习"
with open("ascii.txt", "w") as a, open("gbk.txt", "w", encoding="utf-8") as g:
    for _ in range(1_000_000):
        # Link length 10 + 4 * ceil((n + 4) / 3) for an n-byte address: n from 37 to 140.
        n = rng.randint(37, 140)
        a.write("http://dl.example.com/" + "".join(rng.choices(ascii, k=n - 26)) + ".zip\n")
        g.write("http://dl.example.com/" + "".join(rng.choices(chinese, k=(n - 26) // 2)) + ".zip\n")
PY
"$cli" encode --scheme thunder < ascii.txt > ascii.links
"$cli" encode --scheme thunder < gbk.txt > gbk.links
"$build/bench/scan_inputs" page.html links.txt
for _ in 1 2 3 4 5 6 7 8 9 10; do cat links.txt; done > links10m.txt
awk 'BEGIN { for (i = 0; i < 10000000; ++i) print "http://example.com/a.zip" }' > nolinks10m.txt
"$cli" decode --raw < link | cmp - bytes
cmp <("$cli" scan page.html) <("$cli" decode < links.txt)

jobs=(
  "cat bytes" "$cli encode --scheme qqdl --raw < bytes"
  "cat link" "$cli decode --raw < link"
  "cat link256 | cat" "cat link256 | $cli decode --raw"
  "cat ascii.links" "$cli decode < ascii.links"
  "cat gbk.links" "$cli decode < gbk.links"
  "$cli decode < links.txt" "$cli scan page.html"
  "$cli decode < links10m.txt" "$cli decode < nolinks10m.txt 2>&1"
  "$cli decode < links10m.txt" "$cli decode < nolinks10m.txt 2> messages"
)
commands=()
for job in "${jobs[@]}"; do commands+=("sh -c '$job > /dev/null'"); done
hyperfine -N -i -w 2 -r "$runs" --export-json times.json "${commands[@]}" > /dev/null

python3 - "${jobs[@]}" <<'PY'
import json, sys
medians = [r["median"] for r in json.load(open("times.json"))["results"]]
names = [
    ("--raw encode, 64 MiB file, against cat FILE", 1.2),
    ("--raw decode, 64 MiB file (85 MiB link), against cat FILE", 1.2),
    ("--raw decode, 256 MiB link through a pipe, against cat | cat", 1.3),
    ("line decode, 1 M links of ASCII addresses, against cat", 4),
    ("line decode, 1 M links of GBK addresses, against cat", 4),
    ("scan of a 105 MiB page, against decode of its 1 M links", 1.5),
    ("10 M lines that are no links, messages with the results, against 10 M links", 3),
    ("10 M lines that are no links, messages to a file, against 10 M links", 3),
]
print(f"{'job':<78} {'theirs':>8} {'ours':>8} {'ratio':>6} {'target':>6}")
for index, (name, target) in enumerate(names):
    theirs, ours = medians[2 * index], medians[2 * index + 1]
    ratio = ours / theirs
    print(f"{name:<78} {theirs*1000:6.1f}ms {ours*1000:6.1f}ms {ratio:6.2f} "
          f"{target:6} {'yes' if ratio <= target else 'no'}")
PY
