#!/usr/bin/env bash
# Builds linkcoder for 64-bit Windows into DIR (default build-windows):
# linkcoder.exe, linkcoder-cli.exe, the zip and the installer, with their
# tests, which run under wine (scripts/with_wine.sh DIR/wine ctest --test-dir DIR).
# The code page tables, the tests' native results and the native command line
# that linkcoder-cli.exe is held to come from a native build:
# LINKCODER_NATIVE_BUILD, or else one made in DIR/native of just those.
# Usage: scripts/build-windows.sh [DIR]
set -euo pipefail
if [ $# -gt 1 ]; then
  echo "usage: scripts/build-windows.sh [DIR]" >&2
  exit 2
fi
source_dir=$(realpath "$(dirname "$0")/..")
dir=$(realpath -m "${1:-build-windows}")
"$source_dir/scripts/setup.sh" >&2

native=${LINKCODER_NATIVE_BUILD:-}
if [ -z "$native" ]; then
  native=$dir/native
  cmake -S "$source_dir" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLINKCODER_BUILD_WINDOW=OFF -DLINKCODER_BUILD_BENCHMARKS=OFF >&2
  cmake --build "$native" --target code_page_tables write_case_tables linkcoder-cli >&2
fi

# Built as the native build is (GCC 12 at -O3 warns -Wrestrict wrongly of
# std::string::replace, and warnings are errors).
cmake -S "$source_dir" -B "$dir" -G Ninja --toolchain "$source_dir/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINKCODER_WERROR=ON -DLINKCODER_BUILD_BENCHMARKS=OFF \
  -DLINKCODER_NATIVE_BUILD="$(realpath "$native")" >&2
cmake --build "$dir" >&2
