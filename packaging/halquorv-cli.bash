# bash completion for halquorv-cli
_halquorv_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="list show export import compare check set apply merge"
    local kinds="match deleted added modified moved"
    # The options that take a value; the word after one is never an argument.
    local valued="--answer --active --encoding --codepage --show --output --name --description"
    local command="" at=0 i
    for ((i = 1; i < cword; i++)); do
        case "${words[i]}" in
            list|show|export|import|compare|check|set|apply|merge) command=${words[i]}; at=$i; break ;;
        esac
    done

    case "$prev" in
        --answer) COMPREPLY=($(compgen -W "yes no" -- "$cur")); return ;;
        --active) COMPREPLY=($(compgen -W "0 1" -- "$cur")); return ;;
        --encoding) COMPREPLY=($(compgen -W "raw utf-8" -- "$cur")); return ;;
        --codepage) COMPREPLY=($(compgen -W "1252 437" -- "$cur")); return ;;
        --show)
            # Each item of the comma list: the kinds not yet named, after the ones that are.
            local done="" item rest=() k
            [[ $cur == *,* ]] && done=${cur%,*},
            for k in $kinds; do
                [[ ,$done == *,$k,* ]] || rest+=("$k")
            done
            COMPREPLY=($(compgen -W "${rest[*]}" -P "$done" -- "${cur##*,}"))
            compopt -o nospace
            return
            ;;
        --output) _filedir bin; return ;;
        --name|--description) return ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    # Which argument of the command is being completed (1 for FILE), options
    # and their values left out; a lone - is an argument.
    local n=0
    for ((i = at + 1; i < cword; i++)); do
        case "${words[i]}" in
            -) ((n++)) ;;
            -*) [[ " $valued " == *" ${words[i]} "* ]] && ((i++)) ;;
            *) ((n++)) ;;
        esac
    done
    ((n++))
    # - where the argument takes standard input or output.
    local dash=""
    case $command:$n in
        export:2|apply:2) dash="-" ;;
    esac

    if [[ $cur == -* ]]; then
        case $command in
            list|show) COMPREPLY=($(compgen -W "--json --codepage --help" -- "$cur")) ;;
            import) COMPREPLY=($(compgen -W "--answer --output --encoding --codepage --help" -- "$cur")) ;;
            export) COMPREPLY=($(compgen -W "--encoding --codepage --help" -- "$cur")) ;;
            check) COMPREPLY=($(compgen -W "--json --help" -- "$cur")) ;;
            compare) COMPREPLY=($(compgen -W "--show --json --codepage --help" -- "$cur")) ;;
            set) COMPREPLY=($(compgen -W "--name --description --active --answer --codepage --output --help" -- "$cur")) ;;
            apply) COMPREPLY=($(compgen -W "--answer --codepage --output --help" -- "$cur")) ;;
            merge) COMPREPLY=($(compgen -W "--output --ours --theirs --json --codepage --help" -- "$cur")) ;;
            *) COMPREPLY=($(compgen -W "--help" -- "$cur")) ;;
        esac
        [[ -n $dash && $cur == - ]] && COMPREPLY+=("-")
        return
    fi

    case $command:$n in
        import:2|export:2) _filedir csv ;;
        apply:2) _filedir json ;;
        set:2) COMPREPLY=($(compgen -W "$(echo {0..39})" -- "$cur")) ;;
        check:*|*:1|compare:2|merge:2|merge:3) _filedir bin ;;
        show:*) COMPREPLY=($(compgen -W "$(echo {0..39})" -- "$cur")) ;;
    esac
    [[ -n $dash && -z $cur ]] && COMPREPLY+=("-")
    return 0
} &&
    complete -F _halquorv_cli halquorv-cli
