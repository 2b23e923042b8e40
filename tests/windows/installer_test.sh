#!/usr/bin/env bash
# The installer run silently under wine, judged by what it leaves, never by
# its status alone: another program's thunder: handler first; /S keeps it and
# registers flashget: and qqdl:; /S /HANDLERS=1 registers all three, and a
# thunder: link started through the registered command reaches the window; the
# uninstaller puts the other program's handler back and removes the rest.
# Usage: installer_test.sh SETUP.EXE WIN32_WINDOW_TEST.EXE   (in scripts/with_wine.sh)
set -euo pipefail
setup=$1
window_test=$2
classes='HKCU\Software\Classes'
other='"C:\Program Files\Thunder\Thunder.exe" "%1"'
# A folder of the user's, as wine names it, in Unix terms.
user_folder() {
  wine winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')" 2>/dev/null | tr -d '\r'
}
program_dir=$(user_folder LOCALAPPDATA)/Programs/linkcoder
menu_entry="$(user_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/linkcoder.lnk"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The default value of a key, empty when there is none.
value() {
  wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'
}
has_key() {
  wine reg query "$1" >/dev/null 2>&1
}
expect_value() {
  local actual
  actual=$(value "$1")
  [ "$actual" = "$2" ] || fail "$1 is '$actual', not '$2' ($3)"
}

# A clean start: no handler, no earlier install.
for scheme in thunder flashget qqdl; do
  wine reg delete "$classes\\$scheme" /f >/dev/null 2>&1 || true
done
wine reg delete 'HKCU\Software\linkcoder' /f >/dev/null 2>&1 || true
rm -rf "$program_dir" "$menu_entry"

# Another download manager's handler of thunder:.
wine reg add "$classes\\thunder" /ve /d 'URL:Thunder Protocol' /f >/dev/null
wine reg add "$classes\\thunder" /v 'URL Protocol' /d '' /f >/dev/null
wine reg add "$classes\\thunder\\shell\\open\\command" /ve /d "$other" /f >/dev/null

wine "$setup" /S
ours="\"$(wine winepath -w "$program_dir" 2>/dev/null | tr -d '\r')\\linkcoder.exe\" \"%1\""
[ -f "$program_dir/linkcoder.exe" ] || fail "/S installed no linkcoder.exe in $program_dir"
[ -f "$program_dir/uninstall.exe" ] || fail "/S installed no uninstaller"
[ -f "$menu_entry" ] || fail "/S made no Start menu entry"
expect_value "$classes\\thunder\\shell\\open\\command" "$other" "/S keeps another program's handler"
for scheme in flashget qqdl; do
  expect_value "$classes\\$scheme\\shell\\open\\command" "$ours" "/S registers $scheme:"
  wine reg query "$classes\\$scheme" /v 'URL Protocol' >/dev/null 2>&1 ||
    fail "$scheme: has no URL Protocol value"
done

wine "$setup" /S /HANDLERS=1
for scheme in thunder flashget qqdl; do
  expect_value "$classes\\$scheme\\shell\\open\\command" "$ours" "/S /HANDLERS=1 registers $scheme:"
done
LINKCODER_INSTALLED=1 wine "$window_test" --gtest_filter='Win32Installed.*' ||
  fail "a thunder: link started through the registered command does not reach the window"

# The uninstaller runs a copy of itself and returns at once: its effects are
# waited for.
wine "$program_dir/uninstall.exe" /S
for _ in $(seq 1 300); do
  [ -e "$program_dir" ] || break
  sleep 0.1
done
[ ! -e "$program_dir" ] || fail "the uninstaller left $program_dir"
[ ! -e "$menu_entry" ] || fail "the uninstaller left the Start menu entry"
expect_value "$classes\\thunder\\shell\\open\\command" "$other" \
  "the uninstaller puts the other program's handler back"
expect_value "$classes\\thunder" 'URL:Thunder Protocol' "the other program's key stays"
for key in "$classes\\flashget" "$classes\\qqdl" 'HKCU\Software\linkcoder' \
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\linkcoder'; do
  has_key "$key" && fail "the uninstaller left $key"
done
wine reg delete "$classes\\thunder" /f >/dev/null 2>&1 || true

if [ "$failures" -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "installer: all as expected"
