#!/usr/bin/env bash
# Runs the built linkcoder-cli in a generated zh_CN.GBK locale and in the C and
# UTF-8 locales: arguments are read, and messages written, in the locale's
# character set. Exits 77 (skipped) where the GBK locale cannot be made.
# Usage: cli_locale_test.sh LINKCODER_CLI
set -euo pipefail
export LC_ALL=C  # the script itself handles bytes, whatever the locale's set
cli=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! localedef -i zh_CN -f GBK "$scratch/zh_CN.GBK" > "$scratch/localedef.log" 2>&1; then
  echo "cli locale: skipped, localedef cannot make zh_CN.GBK (is the locales package installed?):" >&2
  cat "$scratch/localedef.log" >&2
  exit 77
fi

# A file with a GBK name, which scan opens by the bytes it was named with.
printf 'qqdl://YWJj\n' > "$scratch/$(printf '%s' 下载.html | iconv -f UTF-8 -t GBK)"
cd "$scratch"

# locale | its character set | stream | expected (contained in the stream) | arguments
# Arguments and expectations are written here in UTF-8 and handed over in the
# locale's set; in the C locale bytes are bytes, so UTF-8 stays UTF-8.
cases=(
  "zh_CN.GBK|GBK|out|thunder://QUFodHRwOi8v5L6L5a2QLmNuL+aWh+S7ti56aXBaWg==|encode --scheme thunder --charset utf-8 http://例子.cn/文件.zip"
  "zh_CN.GBK|GBK|out|thunder://QUFodHRwOi8vwP3X0y5jbi/OxLz+LnppcFpa|encode --scheme thunder http://例子.cn/文件.zip"
  "zh_CN.GBK|GBK|err|linkcoder-cli: argument 1: 请确认你输入的没有空格！|decode thunder://abcde"
  "zh_CN.GBK|GBK|err|'例子'|encode --scheme 例子"
  "zh_CN.GBK|GBK|out|abc|scan 下载.html"
  "zh_CN.GBK|GBK|err|linkcoder-cli: 没有.html: cannot open|scan 没有.html"
  "C.UTF-8|UTF-8|out|thunder://QUFodHRwOi8v5L6L5a2QLmNuL+aWh+S7ti56aXBaWg==|encode --scheme thunder --charset utf-8 http://例子.cn/文件.zip"
  "C.UTF-8|UTF-8|err|linkcoder-cli: argument 1: 请确认你输入的没有空格！|decode thunder://abcde"
  "C|UTF-8|out|thunder://QUFodHRwOi8v5L6L5a2QLmNuL+aWh+S7ti56aXBaWg==|encode --scheme thunder --charset utf-8 http://例子.cn/文件.zip"
  "C|UTF-8|err|linkcoder-cli: argument 1: 请确认你输入的没有空格！|decode thunder://abcde"
)

failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r locale charset stream expected arguments <<< "$row"
  read -ra words <<< "$(iconv -f UTF-8 -t "$charset" <<< "$arguments")"
  expected=$(iconv -f UTF-8 -t "$charset" <<< "$expected")
  env LOCPATH="$scratch" LC_ALL="$locale" "$cli" "${words[@]}" > "$scratch/out" 2> "$scratch/err" < /dev/null || true
  if ! grep -qF -- "$expected" "$scratch/$stream"; then
    echo "cli locale: in $locale, '$arguments' wrote to std$stream:" >&2
    od -c "$scratch/$stream" | head -5 >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "cli locale: ${#cases[@]} runs in zh_CN.GBK, C.UTF-8 and C read and wrote the locale's set"
