#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and checks the
# installed tree: the programs run, and the desktop entry, the AppStream
# metadata and the manual pages validate.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "package: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log") || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/out/linkcoder_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libc6 qt6-qpa-plugins libqt6svg6 fonts-wqy-microhei; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
usr="$root/usr"
for file in bin/linkcoder bin/linkcoder-cli share/applications/linkcoder.desktop \
            share/icons/hicolor/scalable/apps/linkcoder.svg \
            share/metainfo/example.quorvin.linkcoder.metainfo.xml \
            share/man/man1/linkcoder.1 share/man/man1/linkcoder-cli.1; do
  [ -f "$usr/$file" ] || fail "the package lacks /usr/$file"
done

decoded=$("$usr/bin/linkcoder-cli" decode 'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==')
[ "$decoded" = "http://example.com/a.zip" ] || fail "installed linkcoder-cli decoded '$decoded'"
version=$("$usr/bin/linkcoder-cli" --version)
[ "$version" = "linkcoder-cli $(dpkg-deb --field "$deb" Version)" ] || fail "version '$version' is not the package's"

desktop-file-validate "$usr/share/applications/linkcoder.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/example.quorvin.linkcoder.metainfo.xml" > "$scratch/appstream.log" ||
  { cat "$scratch/appstream.log" >&2; fail "AppStream metadata does not validate"; }
for page in linkcoder linkcoder-cli; do
  warnings=$(groff -man -ww -z "$usr/share/man/man1/$page.1" 2>&1)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done
echo "package: $(basename "$deb") installs, runs and validates"
