#!/usr/bin/env bash
# linkcoder-cli.exe is the same program as linkcoder-cli: each case runs both,
# the native one and the Windows one under wine, on the same arguments and
# input, and their standard output (byte for byte), standard error and status
# must agree. Arguments are UTF-8 text here: bytes that are not UTF-8 cannot
# reach a Windows program as arguments; and the system's own texts in a
# message (why a file cannot be opened) are Windows' own (the manual page says
# so).
# Usage: cli_differential_test.sh NATIVE_CLI WINDOWS_CLI FIXTURES   (in scripts/with_wine.sh)
set -uo pipefail
native=$1
windows=$2
fixtures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cases=0
failures=0

# check NAME INPUT ENVIRONMENT ARGUMENT...: INPUT a file for standard input
# (/dev/null for none), ENVIRONMENT "VAR=value ..." or "".
check() {
  local name=$1 input=$2 environment=$3
  shift 3
  cases=$((cases + 1))
  # shellcheck disable=SC2086
  env $environment "$native" "$@" <"$input" >"$work/native.out" 2>"$work/native.err"
  local native_status=$?
  # shellcheck disable=SC2086
  env $environment wine "$windows" "$@" <"$input" >"$work/windows.out" 2>"$work/windows.err"
  local windows_status=$?
  if [ "$native_status" != "$windows_status" ] || ! cmp -s "$work/native.out" "$work/windows.out" ||
    ! cmp -s "$work/native.err" "$work/windows.err"; then
    failures=$((failures + 1))
    echo "FAIL: $name: status $native_status natively, $windows_status on Windows" >&2
    diff <(od -c "$work/native.out" | head -20) <(od -c "$work/windows.out" | head -20) >&2
    diff "$work/native.err" "$work/windows.err" >&2
  fi
}

english="LC_ALL=C.UTF-8"
chinese="LANGUAGE=zh_CN LC_ALL=C.UTF-8"

# Links one a line, as pages and chats hand them on, and some that fail.
printf '%s\n' \
  'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==' \
  'THUNDER://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg' \
  'flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlLmNvbS9hLnppcFtGTEFTSEdFVF0=&1926' \
  'qqdl://aHR0cDovL2V4YW1wbGUuY29tL2Euemlw' \
  'thunder://QUFodHRwOi8vwP3X0y5jbi/PwtTYLnppcFpa' \
  'thunder://QUFodHRwOi8vYXBlLnB0ODAuY29tL3J1Z2UvzzxwzhsvU2NvdGxhbmQlMjBCYWdwaXBlLzAxLmFwZVpa' \
  'thunder://QUFodHRw!!!' \
  'ftp://example.com/not-a-link' \
  '' >"$work/links.txt"
printf 'http://example.com/a.zip\nhttp://例子.cn/下载.zip\n\n' >"$work/addresses.txt"
# Bytes of every value, a few MiB: the raw coders' pieces on several threads.
head -c 3000000 /dev/urandom >"$work/random.bin"
"$native" encode --scheme qqdl --raw <"$work/random.bin" >"$work/random.link"

for environment in "$english" "$chinese"; do
  check "decode lines ($environment)" "$work/links.txt" "$environment" decode
  for scheme in thunder flashget qqdl; do
    check "decode --scheme $scheme ($environment)" "$work/links.txt" "$environment" decode --scheme "$scheme"
    check "decode --scheme $scheme --exact ($environment)" "$work/links.txt" "$environment" \
      decode --scheme "$scheme" --exact
    check "encode --scheme $scheme ($environment)" "$work/addresses.txt" "$environment" \
      encode --scheme "$scheme"
    check "convert --to $scheme ($environment)" "$work/links.txt" "$environment" convert --to "$scheme"
  done
  check "usage error ($environment)" /dev/null "$environment" decode --scheme ftp
  check "no command ($environment)" /dev/null "$environment"
  check "--help ($environment)" /dev/null "$environment" --help
done
check "encode arguments" /dev/null "$english" encode --scheme thunder 'http://例子.cn/下载.zip' abc ''
check "encode --charset utf-8" /dev/null "$english" encode --scheme flashget --charset utf-8 'http://例子.cn/下载.zip'
check "decode --charset utf-8" "$work/links.txt" "$english" decode --charset utf-8
check "decode arguments" /dev/null "$english" decode 'Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0=&tornave' 'qqdl://YWJ'
check "--version" /dev/null "$english" --version
check "encode --raw from a file" "$work/random.bin" "$english" encode --scheme qqdl --raw
check "decode --raw from a file" "$work/random.link" "$english" decode --scheme qqdl --raw
check "decode --raw of a broken link" "$work/links.txt" "$english" decode --raw
for format in aria2 tsv json; do
  for page in "$fixtures"/*; do
    check "scan --format $format $(basename "$page")" /dev/null "$english" scan --format "$format" "$page"
  done
  check "scan --unique --format $format from standard input" "$fixtures/page-gbk.html" "$english" \
    scan --unique --format "$format"
done

# Through pipes both ways, the way scripts use it.
cases=$((cases + 1))
if ! cmp -s <("$native" encode --scheme thunder --raw <"$work/random.bin") \
  <(cat "$work/random.bin" | wine "$windows" encode --scheme thunder --raw | cat); then
  failures=$((failures + 1))
  echo "FAIL: encode --raw through pipes" >&2
fi
cases=$((cases + 1))
if ! cmp -s "$work/random.bin" \
  <(cat "$work/random.link" | wine "$windows" decode --raw | cat); then
  failures=$((failures + 1))
  echo "FAIL: decode --raw through pipes" >&2
fi

# A reader that stops early ends the program quietly, with status 0.
yes 'thunder://QUFhYmNaWg==' | head -200000 >"$work/many.txt"
cases=$((cases + 1))
wine "$windows" decode <"$work/many.txt" 2>"$work/early.err" | head -1 >/dev/null
statuses=("${PIPESTATUS[@]}")
if [ "${statuses[0]}" != 0 ] || [ -s "$work/early.err" ]; then
  failures=$((failures + 1))
  echo "FAIL: a reader that stops early: status ${statuses[0]}, $(cat "$work/early.err")" >&2
fi

echo "$((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
