#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb), ended when the command ends.
# The server picks a display that is free and says which on the descriptor it
# is given, so that runs started at the same moment never share one (a fixed
# number, or xvfb-run -a, can collide with other runs on the machine).
# Usage: scripts/with_x_server.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENT...]
set -euo pipefail
screen=1280x1024x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi
if [ $# -lt 1 ]; then
  echo "usage: scripts/with_x_server.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENT...]" >&2
  exit 2
fi

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$display_file"' EXIT
# Xvfb writes the number once it listens; it ends at once when it cannot start.
while [ ! -s "$display_file" ] && kill -0 "$xvfb" 2>/dev/null; do sleep 0.02; done
[ -s "$display_file" ] || { echo "with_x_server.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(cat "$display_file")
export DISPLAY
unset XAUTHORITY
"$@"
