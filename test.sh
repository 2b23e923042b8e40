#!/usr/bin/env bash
# Installs what is missing, checks the format of every C++ file, then builds with
# warnings as errors and tests, in turn:
# - the default build (the window too), with every test;
# - the build without Qt (Makefiles, as a server builds it), with what only it shows;
# - the Windows programs (mingw-w64), with their tests under wine;
# - the WebAssembly module, the extension and the offline page, in Node.js and a browser;
# - the AddressSanitizer and UndefinedBehaviorSanitizer build, with every test that can
#   show something there (not those that show the same in every build: label "once")
#   and the fuzz corpora replayed;
# then runs every fuzzer for LINKCODER_FUZZ_SECONDS (60), all at once.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

# Every C++ file as .clang-format writes it.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

build=${LINKCODER_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINKCODER_WERROR=ON
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The library, the command line and their tests without Qt, with CMake's
# default generator (Makefiles), as a server builds them.
nowindow=${LINKCODER_NOWINDOW_BUILD_DIR:-build-nowindow}
cmake -S . -B "$nowindow" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLINKCODER_WERROR=ON \
  -DLINKCODER_BUILD_WINDOW=OFF -DLINKCODER_BUILD_BENCHMARKS=OFF
cmake --build "$nowindow" -j "$(nproc)"
ctest --test-dir "$nowindow" --output-on-failure -j "$(nproc)" -L nowindow

# The Windows programs on the first build's tables, their tests under wine
# (about 40 s built anew, 30 s of tests; a wine prefix made once, 10 s).
windows=${LINKCODER_WINDOWS_BUILD_DIR:-build-windows}
LINKCODER_NATIVE_BUILD="$build" ./scripts/build-windows.sh "$windows"
./scripts/with_wine.sh "$windows/wine" ./scripts/with_window_manager.sh \
  ctest --test-dir "$windows" --output-on-failure -j "$(nproc)"

# The library in WebAssembly on the first build's tables, the extension and the
# offline page, their tests in Node.js and in chromium, and the store zip files.
wasm=${LINKCODER_WASM_BUILD_DIR:-build-wasm}
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S browser -B "$wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINKCODER_WERROR=ON \
  -DLINKCODER_NATIVE_BUILD="$(realpath "$build")"
cmake --build "$wasm"
ctest --test-dir "$wasm" --output-on-failure -j "$(nproc)"

sanitized=${LINKCODER_SANITIZED_BUILD_DIR:-build-asan}
CC=clang CXX=clang++ cmake -S . -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLINKCODER_WERROR=ON -DLINKCODER_SANITIZE=ON -DLINKCODER_FUZZ=ON -DLINKCODER_BUILD_BENCHMARKS=OFF
cmake --build "$sanitized"
ctest --test-dir "$sanitized" --output-on-failure -j "$(nproc)" -LE once

./fuzz/run.sh "${LINKCODER_FUZZ_SECONDS:-60}" "$sanitized"
