#!/usr/bin/env bash
# Runs the built linkcoder-cli in generated zh_CN.GBK and zh_CN.UTF-8 locales
# and in the C and C.UTF-8 locales: arguments are read, and messages written,
# in the locale's character set, and messages are Chinese under zh_CN (the
# C library's too), English elsewhere. Exits 77 (skipped) where the zh_CN
# locales cannot be made.
# Usage: cli_locale_test.sh LINKCODER_CLI
set -euo pipefail
export LC_ALL=C  # the script itself handles bytes, whatever the locale's set
cli=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for charset in GBK UTF-8; do
  if ! localedef -i zh_CN -f "$charset" "$scratch/zh_CN.$charset" > "$scratch/localedef.log" 2>&1; then
    echo "cli locale: skipped, localedef cannot make zh_CN.$charset (is the locales package installed?):" >&2
    cat "$scratch/localedef.log" >&2
    exit 77
  fi
done

# A file with a GBK name, which scan opens by the bytes it was named with.
printf 'qqdl://YWJj\n' > "$scratch/$(printf '%s' 下载.html | iconv -f UTF-8 -t GBK)"
cd "$scratch"
# The C library's own message for a missing file, in Chinese where its
# catalogue is installed.
missing=$(LC_ALL=C.UTF-8 LANGUAGE=zh_CN gettext -d libc 'No such file or directory')

# environment | its character set | stream | expected (contained in the stream) | arguments
# Arguments and expectations are written here in UTF-8 and handed over in the
# locale's set; in the C locale bytes are bytes, so UTF-8 stays UTF-8.
cases=(
  "LC_ALL=zh_CN.GBK|GBK|out|thunder://QUFodHRwOi8v5L6L5a2QLmNuL+aWh+S7ti56aXBaWg==|encode --scheme thunder --charset utf-8 http://例子.cn/文件.zip"
  "LC_ALL=zh_CN.GBK|GBK|out|thunder://QUFodHRwOi8vwP3X0y5jbi/OxLz+LnppcFpa|encode --scheme thunder http://例子.cn/文件.zip"
  "LC_ALL=zh_CN.GBK|GBK|err|linkcoder-cli: 第 1 个参数: 请确认你输入的没有空格！: 链接内容有 5 个字符，比 4 的倍数多一个：少了或多了字符|decode thunder://abcde"
  "LC_ALL=zh_CN.GBK|GBK|err|linkcoder-cli: 未知的链接类型“例子”（thunder、flashget 或 qqdl）|encode --scheme 例子"
  "LC_ALL=zh_CN.GBK|GBK|out|abc|scan 下载.html"
  "LC_ALL=zh_CN.GBK|GBK|err|linkcoder-cli: 没有.html: 无法打开: $missing|scan 没有.html"
  "LC_ALL=zh_CN.GBK|GBK|out|用法：linkcoder-cli encode --scheme SCHEME|--help"
  "LANG=zh_CN.UTF-8|UTF-8|err|linkcoder-cli: 第 1 个参数: 你输入的不是迅雷链！|decode thunder://QUFo"
  "LANG=zh_CN.GBK LC_MESSAGES=C|GBK|err|linkcoder-cli: unknown scheme '例子' (thunder, flashget or qqdl)|encode --scheme 例子"
  "LC_ALL=C.UTF-8 LANGUAGE=zh_CN|UTF-8|err|linkcoder-cli: 第 1 行第 1 列: 你输入的不是快车链！|scan -"
  "LC_ALL=C.UTF-8|UTF-8|out|thunder://QUFodHRwOi8v5L6L5a2QLmNuL+aWh+S7ti56aXBaWg==|encode --scheme thunder --charset utf-8 http://例子.cn/文件.zip"
  "LC_ALL=C.UTF-8|UTF-8|err|linkcoder-cli: argument 1: make sure the link has no spaces|decode thunder://abcde"
  "LC_ALL=C|UTF-8|out|thunder://QUFodHRwOi8v5L6L5a2QLmNuL+aWh+S7ti56aXBaWg==|encode --scheme thunder --charset utf-8 http://例子.cn/文件.zip"
  "LC_ALL=C LANGUAGE=zh_CN|UTF-8|err|linkcoder-cli: argument 1: make sure the link has no spaces|decode thunder://abcde"
)

failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r environment charset stream expected arguments <<< "$row"
  read -ra words <<< "$(iconv -f UTF-8 -t "$charset" <<< "$arguments")"
  read -ra assignments <<< "$environment"
  expected=$(iconv -f UTF-8 -t "$charset" <<< "$expected")
  env -i PATH="$PATH" LOCPATH="$scratch" "${assignments[@]}" "$cli" "${words[@]}" \
    > "$scratch/out" 2> "$scratch/err" <<< 'Flashget://YWJj' || true
  if ! grep -qF -- "$expected" "$scratch/$stream"; then
    echo "cli locale: with $environment, '$arguments' wrote to std$stream:" >&2
    od -c "$scratch/$stream" | head -5 >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "cli locale: ${#cases[@]} runs in zh_CN.GBK, zh_CN.UTF-8, C.UTF-8 and C spoke the locale's language in its set"
