#!/usr/bin/env bash
# Writes the template of linkcoder-cli's messages, from the sources, to OUTPUT:
# what each catalogue (po/LANGUAGE.po) translates. To bring a catalogue up to
# date: po/extract.sh /tmp/linkcoder-cli.pot && msgmerge --update po/zh_CN.po /tmp/linkcoder-cli.pot
# Usage: extract.sh OUTPUT
set -euo pipefail
cd "$(dirname "$0")/.."
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=N_ --keyword=TrPlural:1,2 \
  --add-comments=TRANSLATORS: --add-location=file --package-name=linkcoder-cli \
  --msgid-bugs-address=linkcoder@quorvin.example --output="$1" cli/*.cpp coding/LinkFailure.cpp
