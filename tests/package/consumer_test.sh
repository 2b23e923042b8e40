#!/usr/bin/env bash
# Builds a small program against the coding library installed under ROOT, once
# through its CMake package and once through its pkg-config file, runs both,
# and compiles each installed header on its own.
# Usage: consumer_test.sh ROOT
set -euo pipefail
root=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "consumer: $*" >&2
  exit 1
}

libdir=$(echo "$root"/usr/lib/*/pkgconfig/linkcoder.pc)
libdir=${libdir%/pkgconfig/linkcoder.pc}
[ -d "$libdir" ] || fail "no linkcoder.pc under $root/usr/lib"

cmake -S "$here/consumer" -B "$scratch/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$root/usr" \
  > "$scratch/cmake.log" || { cat "$scratch/cmake.log" >&2; fail "find_package(linkcoder) failed"; }
cmake --build "$scratch/cmake" > "$scratch/build.log" || { cat "$scratch/build.log" >&2; fail "the CMake build failed"; }

flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs linkcoder)
# shellcheck disable=SC2086 # the flags are words
c++ -std=c++20 -o "$scratch/consumer-pkg-config" "$here/consumer/consumer.cpp" $flags ||
  fail "the pkg-config build failed (flags: $flags)"

expected=$'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==\nhttp://example.com/a.zip'
for program in "$scratch/cmake/consumer" "$scratch/consumer-pkg-config"; do
  got=$("$program" 'http://example.com/a.zip') || fail "$(basename "$program") failed"
  [ "$got" = "$expected" ] || fail "$(basename "$program") printed '$got'"
done

for header in "$root"/usr/include/linkcoder/*.h; do
  echo "#include <linkcoder/$(basename "$header")>" |
    c++ -std=c++20 -fsyntax-only -I"$root/usr/include" -x c++ - ||
    fail "$(basename "$header") does not compile on its own"
done
echo "consumer: built through CMake and pkg-config, and ran"
