#!/usr/bin/env bash
# The extension's speed in Chromium and Firefox (see browser.js), from a
# WebAssembly build that ./test.sh made.
# Usage: bench/browser.sh [WASM_BUILD_DIR]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
wasm=$(realpath "${1:-build-wasm}")
node=$(find "$here/../browser/node_modules" -maxdepth 3 -path '*/node-linux-*/bin/node' | head -n 1)
for browser in chromium firefox; do
  LINKCODER_BROWSER=$browser LINKCODER_MODULE_DIR="$wasm" LINKCODER_EXTENSION_DIR="$wasm/browser" \
    "$node" "$here/browser.js"
done
