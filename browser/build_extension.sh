#!/usr/bin/env bash
# Puts the extension and the offline page together around the built module:
#   OUT/webext    the extension for both browsers, as the Debian package installs it
#   OUT/chromium  and OUT/firefox: each browser's own, zipped for its store as
#                 OUT/linkcoder-chromium-VERSION.zip and linkcoder-firefox-VERSION.zip
#   OUT/page      the offline converter, which works from file://
# Usage: build_extension.sh MODULE_DIR OUT_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
module=$(realpath "$1")
out=$(realpath -m "$2")
version=$(jq -r .version "$here/extension/manifest.json")

rm -rf "$out/webext" "$out/chromium" "$out/firefox" "$out/page" "$out"/linkcoder-*.zip
mkdir -p "$out/webext/lib" "$out/webext/icons" "$out/page"

# The converter page with its scripts, in the order they build on each other.
page() {
  local scripts=""
  for script in "$@"; do scripts+="<script src=\"$script\"></script>"$'\n'; done
  awk -v scripts="$scripts" '/<!-- SCRIPTS -->/ { printf "%s", scripts; next } { print }' \
    "$here/page/converter.html"
}

cp "$here"/extension/{manifest.json,background.js,offscreen.html,offscreen.js} "$out/webext/"
cp -r "$here"/extension/{content,worker} "$out/webext/"
cp "$here"/page/{converter.css,converter.js} "$out/webext/"
page lib/linkcoder-module.js lib/linkcoder.js converter.js > "$out/webext/popup.html"
install -m 644 "$module"/linkcoder-module.{js,wasm} "$here/lib/linkcoder.js" "$out/webext/lib/"
for size in 16 32 48 128; do
  rsvg-convert --width=$size --height=$size --output="$out/webext/icons/$size.png" \
    "$here/../data/linkcoder.svg"
done

# Each store takes the keys its browser knows: Chromium runs the worker,
# Firefox the background scripts, and only Chromium needs an offscreen
# document to write the clipboard.
cp -r "$out/webext" "$out/chromium"
jq 'del(.background.scripts, .browser_specific_settings)' "$out/webext/manifest.json" \
  > "$out/chromium/manifest.json"
cp -r "$out/webext" "$out/firefox"
rm "$out"/firefox/offscreen.*
jq 'del(.background.service_worker) | .permissions -= ["offscreen"]' "$out/webext/manifest.json" \
  > "$out/firefox/manifest.json"
for browser in chromium firefox; do
  (cd "$out/$browser" && find . -type f | LC_ALL=C sort | zip -qX -@ "$out/linkcoder-$browser-$version.zip")
done

# The page carries the module's bytes in a script: from file:// it can fetch nothing.
cp "$here"/page/{converter.css,converter.js} "$module/linkcoder-module.js" "$here/lib/linkcoder.js" "$out/page/"
{
  printf 'globalThis.linkcoderWasmBase64 = "'
  base64 -w0 "$module/linkcoder-module.wasm"
  printf '";\n'
} > "$out/page/linkcoder-wasm.js"
page linkcoder-module.js linkcoder-wasm.js linkcoder.js converter.js > "$out/page/index.html"
