#!/usr/bin/env bash
# Runs a command with wine started once for all that it runs: a prefix and a
# home of its own under DIR (made on the first run, ~10 s), no menu entries
# written into the user's desktop, an X server of its own for the windows
# (scripts/with_x_server.sh),
# and the wine server kept until the command ends (each program then starts
# in ~0.03 s instead of ~0.5 s).
# Usage: scripts/with_wine.sh DIR COMMAND [ARGUMENT...]
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: scripts/with_wine.sh DIR COMMAND [ARGUMENT...]" >&2
  exit 2
fi
# The windows go to an X server of the run's own.
if [ -z "${LINKCODER_WINE_X_SERVER:-}" ]; then
  LINKCODER_WINE_X_SERVER=1 exec "$(dirname "$0")/with_x_server.sh" "$0" "$@"
fi
dir=$(realpath -m "$1")
shift
export WINEPREFIX=$dir/prefix HOME=$dir/home WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES=winemenubuilder.exe=d
mkdir -p "$HOME"

trap 'wineserver -k 2>/dev/null || true' EXIT

# A server left by a run that was stopped goes first.
wineserver -k 2>/dev/null || true
if [ ! -f "$dir/prefix-ready" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  # Wine's fonts have no Chinese: the dialog fonts fall back to an installed one.
  for font in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$font" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
  done
  wineserver -w
  touch "$dir/prefix-ready"
fi
wineserver -p
# Wine's first program starts its services, which keep the output they
# inherit open: started here with none, a test can read a program's output
# to its end.
wine cmd /c exit </dev/null >/dev/null 2>&1
"$@"
