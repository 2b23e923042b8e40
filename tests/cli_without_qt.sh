#!/usr/bin/env bash
# The command line of a build without the window: it needs no Qt library and
# converts a link both ways.
# Usage: cli_without_qt.sh LINKCODER_CLI
set -euo pipefail
cli=$1
fail() {
  echo "without Qt: $*" >&2
  exit 1
}
needed=$(LC_ALL=C readelf --dynamic "$cli" | grep NEEDED) || fail "readelf cannot read $cli"
! grep -qi 'qt' <<< "$needed" || fail "linkcoder-cli needs $(grep -i qt <<< "$needed")"
link=$("$cli" encode --scheme thunder 'http://example.com/a.zip')
[ "$link" = 'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==' ] || fail "encode gave '$link'"
[ "$("$cli" decode "$link")" = 'http://example.com/a.zip' ] || fail "decode does not give the address back"
