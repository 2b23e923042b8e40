# fish completion for linkcoder-cli
# It offers exactly the commands, long options and value names (not their
# aliases) of cli/OptionTable.cpp: the Completion test holds it to them.

function __linkcoder_cli_needs_command
    test (count (commandline -opc)) -eq 1
end

# True when the command (the first argument) is one of those given.
function __linkcoder_cli_command_is
    set -l words (commandline -opc)
    set -q words[2]; and contains -- $words[2] $argv
end

complete -c linkcoder-cli -f

complete -c linkcoder-cli -n __linkcoder_cli_needs_command -a encode -d 'Turn addresses into links'
complete -c linkcoder-cli -n __linkcoder_cli_needs_command -a decode -d 'Turn links into addresses'
complete -c linkcoder-cli -n __linkcoder_cli_needs_command -a scan -d 'Find links in files'
complete -c linkcoder-cli -n __linkcoder_cli_needs_command -a convert -d 'Turn links into links of another scheme'
complete -c linkcoder-cli -n __linkcoder_cli_needs_command -l version -d 'Show the version'
complete -c linkcoder-cli -s h -l help -d 'Show the usage'

complete -c linkcoder-cli -n '__linkcoder_cli_command_is encode decode' -l scheme -x -a 'thunder flashget qqdl' -d 'The link scheme'
complete -c linkcoder-cli -n '__linkcoder_cli_command_is decode' -l exact -d 'Read the link exactly as its scheme writes it'
complete -c linkcoder-cli -n '__linkcoder_cli_command_is encode decode' -l raw -d 'All of standard input is one input, byte for byte'
complete -c linkcoder-cli -n '__linkcoder_cli_command_is convert' -l to -x -a 'thunder flashget qqdl' -d 'The scheme of the new links'
complete -c linkcoder-cli -n '__linkcoder_cli_command_is encode decode convert' -l charset -x -a 'cp936 utf-8 gbk gb18030' -d 'The bytes that text stands for'
complete -c linkcoder-cli -n '__linkcoder_cli_command_is scan' -l format -x -a 'address tsv json aria2' -d 'How each link found is written'
complete -c linkcoder-cli -n '__linkcoder_cli_command_is scan' -l unique -d 'Write each link once'
complete -c linkcoder-cli -n '__linkcoder_cli_command_is scan' -F
complete -c linkcoder-cli -n '__linkcoder_cli_command_is encode decode scan convert' -a -- -d 'What follows is input'
