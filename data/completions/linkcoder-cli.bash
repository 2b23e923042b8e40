# bash completion for linkcoder-cli
# It offers exactly the commands, long options and value names (not their
# aliases) of cli/OptionTable.cpp: the Completion test holds it to them.
_linkcoder_cli() {
  local cur prev words cword split
  _init_completion -s || return

  if ((cword == 1)); then
    COMPREPLY=($(compgen -W 'encode decode scan convert --help --version' -- "$cur"))
    return
  fi
  local command=${words[1]} i
  # After "--" every word is an input.
  for ((i = 2; i < cword; i++)); do
    if [[ ${words[i]} == -- ]]; then
      [[ $command == scan ]] && _filedir
      return
    fi
  done

  case $prev in
    --scheme | --to)
      COMPREPLY=($(compgen -W 'thunder flashget qqdl' -- "$cur"))
      return
      ;;
    --charset)
      COMPREPLY=($(compgen -W 'cp936 utf-8 gbk gb18030' -- "$cur"))
      return
      ;;
    --format)
      COMPREPLY=($(compgen -W 'address tsv json aria2' -- "$cur"))
      return
      ;;
  esac
  $split && return

  local options
  case $command in
    encode) options='--scheme --charset --raw --help --' ;;
    decode) options='--scheme --exact --charset --raw --help --' ;;
    scan) options='--format --unique --help --' ;;
    convert) options='--to --charset --help --' ;;
    *) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  elif [[ $command == scan ]]; then
    _filedir
  fi
} &&
  complete -F _linkcoder_cli linkcoder-cli
