#!/usr/bin/env bash
# linkcoder-cli's jobs against what a user compares them with, each pair run
# in turn (the machine may be shared: each ratio is the median of the ratios
# of runs of the same moment, bench/paired.py): --raw encode and decode of a
# 64 MiB file against `cat FILE`, --raw decode of a 256 MiB link through a
# pipe against `cat | cat`, line mode on a million links (ASCII and GBK
# addresses) against `cat`, scan of a page with a million links against
# line-mode decode of the links alone, and 10 M lines that are no links
# against 10 M links. Outputs go to /dev/null, the failing lines' messages
# too (joined to standard output, as one file) or to a file. Targets: 1.2,
# 1.2, 1.3, 4, 4, 1.5, 3, 3.
# Usage: bench/cli_jobs.sh [BUILD_DIR] [RUNS]   (needs python3; CLI=PROGRAM
# another linkcoder-cli, BUILD_DIR's bench/scan_inputs still making the page)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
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

# Each job beside what it is held to, in turn (A: ours, B: theirs).
o=/dev/null
"$here/paired.py" "$runs" \
  "--raw encode, 64 MiB file, against cat FILE" 1.2 \
  "$cli encode --scheme qqdl --raw < bytes > $o" "cat bytes > $o" \
  "--raw decode, 64 MiB file (85 MiB link), against cat FILE" 1.2 \
  "$cli decode --raw < link > $o" "cat link > $o" \
  "--raw decode, 256 MiB link through a pipe, against cat | cat" 1.3 \
  "cat link256 | $cli decode --raw > $o" "cat link256 | cat > $o" \
  "line decode, 1 M links of ASCII addresses, against cat" 4 \
  "$cli decode < ascii.links > $o" "cat ascii.links > $o" \
  "line decode, 1 M links of GBK addresses, against cat" 4 \
  "$cli decode < gbk.links > $o" "cat gbk.links > $o" \
  "scan of a 105 MiB page, against decode of its 1 M links" 1.5 \
  "$cli scan page.html > $o" "$cli decode < links.txt > $o" \
  "10 M lines that are no links, messages joined, against 10 M links" 3 \
  "$cli decode < nolinks10m.txt > $o 2>&1" "$cli decode < links10m.txt > $o" \
  "10 M lines that are no links, messages to a file, against 10 M links" 3 \
  "$cli decode < nolinks10m.txt > $o 2> messages" "$cli decode < links10m.txt > $o"
