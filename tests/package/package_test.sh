#!/usr/bin/env bash
# Builds the Debian packages from a copy of the source tree, checks them with
# lintian, unpacks them into a scratch root and checks the installed tree: the
# programs run, the desktop entry, the AppStream metadata and the manual pages
# validate, and a program of someone else's builds against the library.
# Usage: package_test.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "package: $*" >&2
  exit 1
}

# dpkg-buildpackage writes the packages beside the tree it builds: a copy of
# the checkout's files (committed or not, ignored ones left out) keeps them
# out of it.
tree="$scratch/linkcoder"
mkdir "$tree"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  tar -C "$source" --null --files-from=- --ignore-failed-read -cf - 2> /dev/null | tar -C "$tree" -xf -
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b > "$scratch/build.log" 2>&1) ||
  { tail -40 "$scratch/build.log" >&2; fail "dpkg-buildpackage failed"; }

# Errors and warnings fail; info and pedantic tags are listed. Overridden tags
# carry their reason in debian/*.lintian-overrides.
lintian --info --pedantic --fail-on error,warning "$scratch"/linkcoder_*.changes > "$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian found errors or warnings"; }
grep '^[IP]: ' "$scratch/lintian.log" >&2 && fail "lintian has tags that no override explains"

deb() { echo "$scratch/$1_"*_*.deb; }
for package in linkcoder linkcoder-cli liblinkcoder-dev webext-linkcoder linkcoder-dbgsym linkcoder-cli-dbgsym; do
  [ -f "$(deb "$package")" ] || fail "no package $package"
done
field() { dpkg-deb --field "$(deb "$1")" "$2"; }
for needed in libqt6widgets6 libc6 libqt6svg6 qt6-translations-l10n; do
  [[ "$(field linkcoder Depends)" == *"$needed"* ]] || fail "linkcoder's Depends lacks $needed"
done
[[ "$(field linkcoder Depends)" != *qt6-qpa-plugins* ]] || fail "linkcoder depends on qt6-qpa-plugins"
[ "$(field linkcoder Recommends)" = "fonts-wqy-microhei | fonts-noto-cjk" ] || fail "linkcoder's Recommends"
[[ "$(field linkcoder-cli Depends)" != *qt6* ]] || fail "linkcoder-cli depends on Qt"

root="$scratch/root"
for package in linkcoder linkcoder-cli liblinkcoder-dev webext-linkcoder; do dpkg -x "$(deb "$package")" "$root"; done
usr="$root/usr"
icons=share/icons/hicolor
for file in bin/linkcoder bin/linkcoder-cli share/applications/linkcoder.desktop \
            $icons/scalable/apps/linkcoder.svg share/metainfo/example.quorvin.linkcoder.metainfo.xml \
            share/man/man1/linkcoder.1.gz share/man/man1/linkcoder-cli.1.gz \
            share/bash-completion/completions/linkcoder-cli share/zsh/vendor-completions/_linkcoder-cli \
            share/fish/vendor_completions.d/linkcoder-cli.fish share/locale/zh_CN/LC_MESSAGES/linkcoder-cli.mo \
            include/linkcoder/link_schemes.h \
            include/linkcoder/CodePage.h share/doc/liblinkcoder-dev/examples/consumer.cpp; do
  [ -f "$usr/$file" ] || fail "the packages lack /usr/$file"
done
for size in 16 24 32 48 64 128 256; do
  file "$usr/$icons/${size}x$size/apps/linkcoder.png" | grep -q "PNG image data, $size x $size," ||
    fail "no $size x $size PNG icon"
done
for program in linkcoder linkcoder-cli; do
  file "$usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
  # grep reads to the end: an early exit would stop the writer with SIGPIPE, a failure under pipefail.
  readelf --dynamic "$usr/bin/$program" | grep 'FLAGS_1.*NOW PIE' > /dev/null || fail "$program is not PIE with BIND_NOW"
done
# Every native compilation had the hardening flags (WebAssembly has none of them).
for flag in -fstack-protector-strong -fstack-clash-protection -D_FORTIFY_SOURCE=2; do
  unhardened=$(awk -v flag=" $flag " '/ -c \// && !/em\+\+/ && !index($0, flag) { print; exit }' "$scratch/build.log")
  [ -z "$unhardened" ] || fail "compiled without $flag: $unhardened"
done

decoded=$("$usr/bin/linkcoder-cli" decode 'thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==')
[ "$decoded" = "http://example.com/a.zip" ] || fail "installed linkcoder-cli decoded '$decoded'"
# Its messages in Chinese, from the catalogue that linkcoder-cli installs beside it.
dpkg-deb --contents "$(deb linkcoder-cli)" | grep ' \./usr/share/locale/zh_CN/LC_MESSAGES/linkcoder-cli\.mo$' > /dev/null ||
  fail "linkcoder-cli lacks its zh_CN catalogue"
message=$(LC_ALL=C.UTF-8 LANGUAGE=zh_CN "$usr/bin/linkcoder-cli" decode thunder://QUFo 2>&1 > /dev/null || true)
[ "$message" = "linkcoder-cli: 第 1 个参数: 你输入的不是迅雷链！: 解码后缺少标记 AA…ZZ" ] ||
  fail "installed linkcoder-cli said '$message' in Chinese"
version=$("$usr/bin/linkcoder-cli" --version)
[ "$version" = "linkcoder-cli $(field linkcoder-cli Version | sed 's/-[^-]*$//')" ] ||
  fail "version '$version' is not the package's"

desktop-file-validate "$usr/share/applications/linkcoder.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/example.quorvin.linkcoder.metainfo.xml" > "$scratch/appstream.log" ||
  { cat "$scratch/appstream.log" >&2; fail "AppStream metadata does not validate"; }
for page in linkcoder linkcoder-cli; do
  warnings=$(zcat "$usr/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done

# The extension where Debian's webext packages put theirs, linked for both browsers.
[ "$(field webext-linkcoder Architecture)" = all ] || fail "webext-linkcoder is not Architecture: all"
webext="$usr/share/webext/linkcoder"
for file in manifest.json background.js content/content.js worker/downloads.js popup.html lib/linkcoder-module.wasm icons/128.png; do
  [ -f "$webext/$file" ] || fail "webext-linkcoder lacks /usr/share/webext/linkcoder/$file"
done
[ "$(readlink -f "$usr/share/chromium/extensions/linkcoder")" = "$webext" ] || fail "no link for chromium"
firefox_link="$usr/share/mozilla/extensions/{ec8030f7-c20a-464f-9b0e-13a3a9e97384}/linkcoder@quorvin.example"
[ "$(readlink -f "$firefox_link")" = "$webext" ] || fail "no link for firefox"
[ "$(jq -r .browser_specific_settings.gecko.id "$webext/manifest.json")" = linkcoder@quorvin.example ] ||
  fail "the manifest's gecko id is not the one the firefox link names"

"$here/consumer_test.sh" "$root" "$source/devel/example"
echo "package: $(cd "$scratch" && ls ./*.deb | sed 's|^\./||' | paste -sd ' ') build, pass lintian and install"
