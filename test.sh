#!/usr/bin/env bash
# Installs what is missing, checks the format of every C++ file, then builds with
# warnings as errors and tests:
# - the default build (the window too), with every test;
# - the Debian packages, built from a copy of the tree, checked and installed;
# - the build without Qt (Makefiles, as a server builds it), with what only it shows;
# - the Windows programs (mingw-w64), with their tests under wine;
# - the WebAssembly module, the extension and the offline page, in Node.js and in
#   chromium and firefox;
# - the AddressSanitizer and UndefinedBehaviorSanitizer build, with every test that can
#   show something there (not those that show the same in every build: label "once")
#   and the fuzz corpora replayed, and every fuzzer for LINKCODER_FUZZ_SECONDS (60).
# Stages that do not wait on each other run side by side on a machine of eight
# processors or more, else in turn. Each says when it is done and how long it
# took; the output of one that fails is shown whole, and each one's output is
# kept in build-logs/. Exits non-zero when one fails.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

# Every C++ file as .clang-format writes it.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

build=${LINKCODER_BUILD_DIR:-build}
nowindow=${LINKCODER_NOWINDOW_BUILD_DIR:-build-nowindow}
windows=${LINKCODER_WINDOWS_BUILD_DIR:-build-windows}
wasm=${LINKCODER_WASM_BUILD_DIR:-build-wasm}
sanitized=${LINKCODER_SANITIZED_BUILD_DIR:-build-asan}
processors=$(nproc)
side_by_side=$((processors >= 8))
logs=${LINKCODER_TEST_LOGS:-build-logs}
rm -rf "$logs"
mkdir -p "$logs"

default_build() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINKCODER_WERROR=ON
  cmake --build "$build"
}
# The package test builds the Debian packages from a copy of the tree, as a
# stage of its own that needs no build: the default tests leave it out.
default_tests() { ctest --test-dir "$build" --output-on-failure -j "$processors" -LE package; }
package() { tests/package/package_test.sh "$PWD"; }

# The library, the command line and their tests without Qt, with CMake's
# default generator (Makefiles), as a server builds them.
no_window() {
  cmake -S . -B "$nowindow" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINKCODER_WERROR=ON \
    -DLINKCODER_BUILD_WINDOW=OFF -DLINKCODER_BUILD_BENCHMARKS=OFF
  cmake --build "$nowindow" -j "$processors"
  ctest --test-dir "$nowindow" --output-on-failure -j "$processors" -L nowindow
}

# The Windows programs on the first build's tables, their tests under wine
# (a wine prefix made once, 10 s).
windows() {
  LINKCODER_NATIVE_BUILD="$build" ./scripts/build-windows.sh "$windows"
  ./scripts/with_wine.sh "$windows/wine" ./scripts/with_window_manager.sh \
    ctest --test-dir "$windows" --output-on-failure -j "$processors"
}

# The library in WebAssembly on the first build's tables, the extension and the
# offline page, their tests in Node.js and in the browsers, and the store zip files.
web_assembly() {
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S browser -B "$wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINKCODER_WERROR=ON \
    -DLINKCODER_NATIVE_BUILD="$(realpath "$build")"
  cmake --build "$wasm"
  ctest --test-dir "$wasm" --output-on-failure -j "$processors"
}

# The sanitizer build, its tests and the fuzzers, which run on it side by side.
sanitized() {
  CC=clang CXX=clang++ cmake -S . -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLINKCODER_WERROR=ON -DLINKCODER_SANITIZE=ON -DLINKCODER_FUZZ=ON -DLINKCODER_BUILD_BENCHMARKS=OFF
  cmake --build "$sanitized"
  ctest --test-dir "$sanitized" --output-on-failure -j "$processors" -LE once &
  local tests=$!
  ((side_by_side)) || wait "$tests"
  ./fuzz/run.sh "${LINKCODER_FUZZ_SECONDS:-60}" "$sanitized"
  wait "$tests"
}

# A stage is one of the functions above, run in a process of its own (so that
# the first command that fails ends it). Started, it runs in the background
# with a log of its own, or at once, in turn; finished, it is waited for and
# said to have passed, or its log is shown.
declare -A pid started
failed=()
start() {
  started[$1]=$SECONDS
  if ((side_by_side)); then
    "$1" > "$logs/$1.log" 2>&1 &
  else
    "$1" > >(tee "$logs/$1.log") 2>&1 &
  fi
  pid[$1]=$!
  ((side_by_side)) || finish "$1"
}
finish() {
  [ -n "${pid[$1]}" ] || return 0
  local status=0
  wait "${pid[$1]}" || status=$?
  pid[$1]=
  if [ $status -eq 0 ]; then
    echo "test.sh: $1 passed in $((SECONDS - started[$1])) s"
  else
    ((side_by_side)) && cat "$logs/$1.log" >&2
    echo "test.sh: $1 FAILED after $((SECONDS - started[$1])) s" >&2
    failed+=("$1")
  fi
}
end() {
  [ ${#failed[@]} -eq 0 ] || { echo "test.sh: failed: ${failed[*]}" >&2; exit 1; }
  echo "test.sh: everything passed in $SECONDS s"
}

# The default build makes what the others but the sanitizer build and the
# package take: the tables, the native programs.
start sanitized
start package
start default_build
finish default_build
if [ ${#failed[@]} -eq 0 ]; then
  for stage in default_tests no_window windows web_assembly; do start "$stage"; done
  for stage in default_tests no_window windows web_assembly; do finish "$stage"; done
fi
finish package
finish sanitized
end
