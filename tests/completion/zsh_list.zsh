# Usage: zsh -f zsh_list.zsh COMPLETION_DIR OUT_DIR LINE...
# Types each LINE into one interactive zsh with the completions of
# COMPLETION_DIR and writes what list-choices shows for the Nth of them (none
# when nothing completes) to OUT_DIR/N, from 1.
zmodload zsh/zpty
zpty shell env TERM=dumb zsh -f -i
# Marks spelled so that the lines that write them do not show them: the
# prompt appears when the line editor waits for keys, and "<done>" once
# everything before it is out.
zpty -w shell "PS1='<''ready''>' fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D; LISTMAX=0;" \
  "bindkey -e; bindkey '^T' list-choices"
zpty -r -m shell ignored '*<ready>'
local out=$2 n=0 all
shift 2
for line in "$@"; do
  n=$((n + 1))
  zpty -n -w shell "$line"$'\C-t\C-u'
  zpty -w shell "print '<''done''>'"
  zpty -r -m shell all '*<done>*'
  zpty -r -m shell ignored '*<ready>'
  # The echoed line, then the listing up to the prompt drawn again or the mark.
  print -r -- "${all//$'\r'/}" | sed '1d; /^<ready>/,$d; /^<done>$/,$d' > "$out/$n"
done
zpty -d shell
