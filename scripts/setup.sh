#!/usr/bin/env bash
# Installs every Debian package that building, running and testing linkcoder needs.
# Idempotent: when everything is present it only checks and returns.
# Usage: scripts/setup.sh [names-bench]   (names-bench: also the word lists of bench/names.sh)
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config build-essential nlohmann-json3-dev libicu-dev
  # the command line's messages: their catalogues (msgfmt, xgettext) and the usage text's lines
  gettext libunistring-dev
  # window
  qt6-base-dev qt6-qpa-plugins libqt6svg6 qt6-translations-l10n libgl-dev fonts-wqy-microhei
  # tests and benchmarks
  libgtest-dev libbenchmark-dev
  # end-to-end test under a real X server
  xvfb xdotool xclip x11-apps x11-utils imagemagick xauth openbox xdg-utils
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # desktop integration, the Debian packages and their checks
  desktop-file-utils appstream dpkg-dev file debhelper lintian librsvg2-bin bash-completion
  # the shells whose completions are tested, and the locales the command line is tested in
  zsh fish locales
  # benchmarks
  hyperfine time
  # the downloader that scan --format aria2 feeds, tested for real
  aria2
  # the library in WebAssembly, the browser extension and its tests in real browsers
  emscripten nodejs chromium firefox-esr jq zip
  # the Windows programs, cross-built (the posix thread model, for std::thread), their
  # installer, and wine to test them (64-bit only: Debian has no i386 here)
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis wine wine64
)
# npm, for the browser tests' packages (their own Node.js among them), unless
# the Node.js installed already brings one: Debian's npm conflicts with such a
# Node.js package.
command -v npm > /dev/null || packages+=(npm)
if [ "${1:-}" = names-bench ]; then
  packages+=(
    # Chinese words, simplified (jieba's dictionary) and traditional (OpenCC)
    python3-jieba opencc
    # the dictionaries of eleven languages, and unmunch for the forms of their words
    hunspell-tools hunspell-ru hunspell-uk hunspell-el hunspell-fr hunspell-de-de hunspell-es
    hunspell-pl hunspell-tr hunspell-vi hunspell-cs hunspell-pt-pt
  )
elif [ $# -gt 0 ]; then
  echo "usage: scripts/setup.sh [names-bench]" >&2
  exit 2
fi

# The browser tests' npm packages, as the lock file pins them, with the Node.js
# they run on (puppeteer-core needs 22.12 or later; Debian 12's is 18).
install_node_modules() {
  local browser
  browser="$(dirname "$0")/../browser"
  # The lock file they were installed from, kept beside them.
  local installed="$browser/node_modules/.installed-from-lock.json"
  if ! cmp -s "$browser/package-lock.json" "$installed"; then
    (cd "$browser" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
    cp "$browser/package-lock.json" "$installed"
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  install_node_modules
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_node_modules
