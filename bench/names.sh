#!/usr/bin/env bash
# How often a decoded name is read wrong, per class of names made from real word
# lists (NameClasses.h, names_words.py), over several seeds: each name alone
# (names_bench.cpp), then through the one scan call alone and on pages of
# names of one class read together (names_pages_bench.cpp). Given a git
# revision, the first tool is also built on that revision's library and run
# on the same names, and the names each class mends and loses are counted.
# Usage: bench/names.sh [build-dir] [base-revision]   (installs its word lists'
# packages through scripts/setup.sh names-bench; SEEDS="1 2 3" to choose seeds,
# PAGE_SEEDS those of the pages, "1 2 3" unless given, PAGES their sizes, "5")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-build}")
base=${2:-}
read -r -a seeds <<< "${SEEDS:-1 2 3 4 5}"
read -r -a pageSeeds <<< "${PAGE_SEEDS:-1 2 3}"
read -r -a pages <<< "${PAGES:-5}"
"$root/scripts/setup.sh" names-bench

words="$build/names-words"
[ -s "$words/latin.txt" ] || python3 "$root/bench/names_words.py" "$words"
cmake --build "$build" --target names_bench names_pages_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -n "$base" ]; then
  # The revision's library with today's tool.
  mkdir "$work/base"
  git -C "$root" archive "$base" | tar -x -C "$work/base"
  cp "$root/bench/names_bench.cpp" "$root/bench/NameClasses.h" "$work/base/bench/"
  grep -q names_bench "$work/base/bench/CMakeLists.txt" ||
    sed -n '/^# How often names of real words misread/,/^target_link_libraries(names_bench/p' \
      "$root/bench/CMakeLists.txt" \
      >> "$work/base/bench/CMakeLists.txt"
  cmake -S "$work/base" -B "$work/base/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLINKCODER_BUILD_TESTS=OFF > /dev/null
  cmake --build "$work/base/build" --target names_bench > /dev/null
  echo "== $base"
  "$work/base/build/bench/names_bench" "$words" "$work/before" "${seeds[@]}"
  echo
fi
echo "== this build"
"$build/bench/names_bench" "$words" "$work/after" "${seeds[@]}"
for page in "${pages[@]}"; do
  echo
  echo "== this build through scan, pages of $page"
  "$build/bench/names_pages_bench" "$words" "$page" "${pageSeeds[@]}"
done

if [ -n "$base" ]; then
  echo
  echo "== names of seed ${seeds[0]} mended and lost against $base"
  sort "$work/before" > "$work/before.sorted"
  sort "$work/after" > "$work/after.sorted"
  comm -23 "$work/before.sorted" "$work/after.sorted" > "$work/mended"
  comm -13 "$work/before.sorted" "$work/after.sorted" > "$work/lost"
  awk -F'\t' 'FNR == NR { mended[$1]++; seen[$1] = 1; next } { lost[$1]++; seen[$1] = 1 }
    END {
      printf "%-50s %10s %10s\n", "class", "mended", "lost"
      for (c in seen) { printf "%-50s %10d %10d\n", c, mended[c], lost[c]; m += mended[c]; l += lost[c] }
      printf "%-50s %10d %10d\n", "all", m, l
    }' "$work/mended" "$work/lost"
  echo "examples of names lost:"
  shuf -n 20 --random-source=<(yes) "$work/lost" | cut -f1,3 || true
  if [ -n "${NAMES_KEEP:-}" ]; then cp "$work/mended" "$work/lost" "$NAMES_KEEP/"; fi
fi
