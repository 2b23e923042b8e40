#!/usr/bin/env bash
# Builds the example program against the libraries installed under ROOT, once
# through their CMake package and once through their pkg-config file, runs both
# beside the installed linkcoder-cli, and compiles each installed header on
# its own.
# Usage: consumer_test.sh ROOT EXAMPLE_DIR
set -euo pipefail
root=$(realpath "$1")
example=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "consumer: $*" >&2
  exit 1
}

libdir=$(echo "$root"/usr/lib/*/pkgconfig/linkcoder.pc)
libdir=${libdir%/pkgconfig/linkcoder.pc}
[ -d "$libdir" ] || fail "no linkcoder.pc under $root/usr/lib"

cmake -S "$example" -B "$scratch/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
  > "$scratch/cmake.log" || { cat "$scratch/cmake.log" >&2; fail "find_package(linkcoder) failed"; }
cmake --build "$scratch/cmake" > "$scratch/build.log" || { cat "$scratch/build.log" >&2; fail "the CMake build failed"; }

# The .pc file names /usr; the staged tree is its sysroot.
pc() {
  PKG_CONFIG_PATH="$libdir/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 \
    PKG_CONFIG_ALLOW_SYSTEM_LIBS=1 pkg-config "$@" linkcoder
}
[ "$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --variable=includedir linkcoder)" = /usr/include ] ||
  fail "linkcoder.pc's includedir is not /usr/include"
[[ " $(pc --cflags) " == *" -std=c++20 "* ]] || fail "pkg-config's Cflags lack -std=c++20"
# shellcheck disable=SC2046 # the flags are words
c++ -o "$scratch/consumer-pkg-config" "$example/consumer.cpp" $(pc --cflags --libs) ||
  fail "the pkg-config build failed (flags: $(pc --cflags --libs))"

# GBK "图片.zip" in a link, and typed text: as the program reads and writes them.
cli="$root/usr/bin/linkcoder-cli"
link=$("$cli" encode --scheme thunder 'http://a.cn/图片.zip')
[ "$link" = 'thunder://QUFodHRwOi8vYS5jbi/NvMasLnppcFpa' ] || fail "linkcoder-cli encoded '$link'"
for program in "$scratch/cmake/consumer" "$scratch/consumer-pkg-config"; do
  got=$("$program" decode "$link") || fail "$(basename "$program") decode failed"
  [ "$got" = $'http://a.cn/图片.zip\n图片.zip' ] || fail "$(basename "$program") decoded '$got'"
  [ "$(head -1 <<< "$got")" = "$("$cli" decode "$link")" ] || fail "$(basename "$program") decodes otherwise"
  got=$("$program" encode flashget 'http://例子.cn/文件 €.zip') || fail "$(basename "$program") encode failed"
  [ "$got" = "$("$cli" encode --scheme flashget 'http://例子.cn/文件 €.zip')" ] ||
    fail "$(basename "$program") encoded '$got'"
  "$program" decode 'thunder://aHR0cDovLzEyNy4wLjAuMS9hLnppcA==' 2> "$scratch/message" &&
    fail "$(basename "$program") decoded a link without the wrapper"
  [ "$(cat "$scratch/message")" = 'consumer: 你输入的不是迅雷链！' ] || fail "the message is '$(cat "$scratch/message")'"
done

for header in "$root"/usr/include/linkcoder/*.h; do
  echo "#include <linkcoder/$(basename "$header")>" |
    c++ -std=c++20 -fsyntax-only -I"$root/usr/include" -x c++ - ||
    fail "$(basename "$header") does not compile on its own"
done
echo "consumer: built through CMake and pkg-config, and ran"
