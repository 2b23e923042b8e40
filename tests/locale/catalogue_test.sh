#!/usr/bin/env bash
# Each catalogue of linkcoder-cli (po/*.po) translates exactly the messages the
# sources mark, none of them fuzzy, and keeps each printf format's directives.
# Usage: catalogue_test.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$source/po/extract.sh" "$scratch/linkcoder-cli.pot"
failures=0
for catalogue in "$source"/po/*.po; do
  name=$(basename "$catalogue")
  # Every message of the sources has a translation, and every translation a message.
  matches=0
  msgcmp "$catalogue" "$scratch/linkcoder-cli.pot" 2> "$scratch/compared.log" || matches=1
  msgcmp --use-untranslated "$scratch/linkcoder-cli.pot" "$catalogue" 2>> "$scratch/compared.log" || matches=1
  if [ "$matches" -ne 0 ]; then
    echo "catalogue $name does not match the sources:" >&2
    cat "$scratch/compared.log" >&2
    failures=$((failures + 1))
  fi
  msgfmt --check --output-file=/dev/null "$catalogue" || failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || exit 1
echo "catalogues: $(cd "$source/po" && ls ./*.po | sed 's|^\./||' | paste -sd ' ') translate the sources' $(($(grep -c "^msgid " "$scratch/linkcoder-cli.pot") - 1)) messages"
