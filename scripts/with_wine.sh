#!/usr/bin/env bash
# Runs a command with wine started once for all that it runs: a prefix and a
# home of its own under DIR (made on the first run, ~10 s), no menu entries
# written into the user's desktop, and the wine server kept until the command
# ends (each program then starts in ~0.03 s instead of ~0.5 s).
# Usage: scripts/with_wine.sh DIR COMMAND [ARGUMENT...]
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: scripts/with_wine.sh DIR COMMAND [ARGUMENT...]" >&2
  exit 2
fi
dir=$(realpath -m "$1")
shift
export WINEPREFIX=$dir/prefix HOME=$dir/home WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES=winemenubuilder.exe=d
mkdir -p "$HOME"
if [ ! -f "$dir/prefix-made" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  touch "$dir/prefix-made"
fi
# A server left by a run that was stopped goes first.
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's first program starts its services, which keep the output they
# inherit open: started here with none, a test can read a program's output
# to its end.
wine cmd /c exit </dev/null >/dev/null 2>&1
"$@"
