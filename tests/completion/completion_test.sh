#!/usr/bin/env bash
# Drives the bash, zsh and fish completions of linkcoder-cli with the lines of
# the table below and checks what each shell offers; then with the rows that
# ROWS_PROGRAM writes from the program's option table, each of which the
# shells must offer exactly.
# Usage: completion_test.sh COMPLETION_DIR [ROWS_PROGRAM]
set -euo pipefail
completions=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/links.txt"

# line | offered (all of them) | not offered (none of them), or "=": offered
# exactly, options by their long names (the rows of the option table)
cases=(
  "linkcoder-cli |encode decode scan convert|--scheme"
  "linkcoder-cli -|--help --version|--scheme encode"
  "linkcoder-cli encode --|--scheme --charset --raw --help|--to --format --unique"
  "linkcoder-cli decode --|--scheme --charset --raw --help|--to --format"
  "linkcoder-cli scan --|--format --unique --help|--scheme --charset --raw"
  "linkcoder-cli convert --|--to --charset --help|--scheme --raw --format"
  "linkcoder-cli encode --scheme |thunder flashget qqdl|cp936 --raw"
  "linkcoder-cli decode --scheme=q|qqdl|thunder"
  "linkcoder-cli convert --to |thunder flashget qqdl|--charset"
  "linkcoder-cli decode --charset |cp936 utf-8 gbk gb18030|thunder"
  "linkcoder-cli encode --scheme qqdl --charset=g|gbk gb18030|cp936"
  "linkcoder-cli scan --format |address tsv json aria2|--unique"
  "linkcoder-cli scan --unique $scratch/li|links.txt|--format"
  "linkcoder-cli encode -- --||--scheme --raw"
)
if [ $# -ge 2 ]; then mapfile -t -O "${#cases[@]}" cases < <("$2"); fi

failures=0
fail() {
  echo "completion: $*" >&2
  failures=$((failures + 1))
}

bash_offers() {
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    [ "$(complete -p linkcoder-cli)" = "complete -F _linkcoder_cli linkcoder-cli" ] || exit 1
    line=$2
    read -ra COMP_WORDS <<< "$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$line COMP_POINT=${#line}
    _linkcoder_cli linkcoder-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' _ "$completions/linkcoder-cli.bash" "$1" 2> "$scratch/bash.err"
  # _filedir sets options that only a completion started by readline has.
  ! grep -v 'compopt' "$scratch/bash.err" >&2
}

# The listings of every line, from one zsh, before the rows are checked.
zsh_listings() {
  local lines=()
  for row in "${cases[@]}"; do lines+=("${row%%|*}"); done
  mkdir "$scratch/zsh"
  zsh -f "$here/zsh_list.zsh" "$completions" "$scratch/zsh" "${lines[@]}"
}

zsh_offers() {
  # "word -- what" rows give their word.
  awk '/ -- / { print $1; next } { for (i = 1; i <= NF; i++) print $i }' "$scratch/zsh/$row_number"
}

fish_offers() {
  fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$completions/linkcoder-cli.fish" "$1" | cut -f1
}

shells=(bash)
for shell in zsh fish; do
  if command -v "$shell" > /dev/null; then shells+=("$shell"); else echo "completion: $shell is not installed, its completion goes untested" >&2; fi
done
[[ " ${shells[*]} " != *" zsh "* ]] || zsh_listings
for shell in "${shells[@]}"; do
  row_number=0
  for row in "${cases[@]}"; do
    row_number=$((row_number + 1))
    IFS='|' read -r line offered absent <<< "$row"
    # Values may come as "--option=value" or as a path: compare what follows.
    words=" $("${shell}_offers" "$line" | sed 's/^.*=//; s|^.*/||; s/[*@]$//' | tr '\n' ' ') "
    if [ "$absent" = "=" ]; then
      # Options: the long ones, "--" and "-h" aside; else what is no option.
      if [[ $offered == --* ]]; then pattern='^--.'; else pattern='^[^-]'; fi
      got=$(tr ' ' '\n' <<< "$words" | grep -e "$pattern" | sort -u | paste -sd ' ')
      want=$(tr ' ' '\n' <<< "$offered" | sort -u | paste -sd ' ')
      [ "$got" = "$want" ] || fail "$shell offers [$got] for '$line', not [$want]"
      continue
    fi
    for word in $offered; do
      [[ "$words" == *" $word "* ]] || fail "$shell offers [$words] for '$line', without $word"
    done
    for word in $absent; do
      [[ "$words" != *" $word "* ]] || fail "$shell offers $word for '$line'"
    done
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "completion: ${shells[*]} complete ${#cases[@]} lines as expected"
