# Usage: zsh -f zsh_list.zsh COMPLETION_DIR LINE
# Types LINE into an interactive zsh with the completions of COMPLETION_DIR
# and prints what list-choices shows for it.
zmodload zsh/zpty
zpty shell env TERM=dumb zsh -f -i
zpty -w shell "PS1='>' fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D; LISTMAX=0;" \
  "bindkey -e; bindkey '^T' list-choices; print READY"
zpty -r -m shell ignored '*READY*'
# The line editor has to be waiting before the keys arrive.
sleep 0.3
zpty -n -w shell "$2"
sleep 0.2
zpty -n -w shell $'\C-t'
sleep 1
local all= chunk
while zpty -r -t shell chunk; do all+=$chunk; done
zpty -d shell
print -r -- "${all//$'\r'/}"
