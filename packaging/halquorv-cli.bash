# bash completion for halquorv-cli
_halquorv_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="list export import compare check set"
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case "${words[i]}" in
            list|export|import|compare|check|set) command=${words[i]}; break ;;
        esac
    done

    case "$prev" in
        --answer) COMPREPLY=($(compgen -W "yes no" -- "$cur")); return ;;
        --active) COMPREPLY=($(compgen -W "0 1" -- "$cur")); return ;;
        --show) COMPREPLY=($(compgen -W "match deleted added modified moved" -- "$cur")); return ;;
        --encoding) COMPREPLY=($(compgen -W "raw utf-8" -- "$cur")); return ;;
        --codepage) COMPREPLY=($(compgen -W "1252 437" -- "$cur")); return ;;
        --output) _filedir bin; return ;;
        --name|--description) return ;;
    esac

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        case $command in
            import) COMPREPLY=($(compgen -W "--answer --output --encoding --codepage --help" -- "$cur")) ;;
            export) COMPREPLY=($(compgen -W "--encoding --codepage --help" -- "$cur")) ;;
            compare) COMPREPLY=($(compgen -W "--show --help" -- "$cur")) ;;
            set) COMPREPLY=($(compgen -W "--name --description --active --answer --output --help" -- "$cur")) ;;
            *) COMPREPLY=($(compgen -W "--help" -- "$cur")) ;;
        esac
        return
    fi
    case $command in
        import|export) _filedir '@(bin|csv)' ;;
        *) _filedir bin ;;
    esac
} &&
    complete -F _halquorv_cli halquorv-cli
