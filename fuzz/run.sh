#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) at the same time, each from its
# seed corpus, in the sanitizer build (made if missing). New inputs go to a scratch
# folder; a finding is kept there as crash-* and fails the run.
# Usage: fuzz/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
build=$(realpath -m "${2:-build-asan}")
targets=()
for source in fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  targets+=("${name#fuzz_}")
done

if [ ! -d "$build" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLINKCODER_SANITIZE=ON -DLINKCODER_FUZZ=ON -DLINKCODER_BUILD_BENCHMARKS=OFF
fi
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

scratch="$build/fuzz-runs"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target/new"
  (cd "$scratch/$target" &&
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      new "$root/fuzz/corpus/$target" > log.txt 2>&1) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${targets[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/${targets[$i]}/log.txt" | grep -o '[0-9]*$') runs, nothing found"
  else
    echo "fuzz ${targets[$i]}: FOUND a failure, see $scratch/${targets[$i]}/log.txt" >&2
    status=1
  fi
done
exit $status
