#!/bin/bash
# Runs the bash completion of halquorv-cli on command lines in a folder of
# sample files and compares what it offers with what it should; given the
# tool as well, checks that it offers each command's options and their
# listed values as the command's help gives them.
set -u
export LC_ALL=C
completion=$1
cli=${2:-}
. /usr/share/bash-completion/bash_completion
. "$completion"
# Outside a real completion compopt refuses to run; what it sets is not tested.
compopt() { :; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch a.bin B.BIN c.csv d.json e.txt
mkdir sub

# offers WORD... : the sorted offers for the command line whose last word is
# being completed.
offers()
{
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _halquorv_cli halquorv-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

status=0
expect()
{
    local want=$1
    shift
    local got
    got=$(offers "$@")
    if [[ $got != "$want" ]]; then
        echo "for '$*': offered '$got', expected '$want'"
        status=1
    fi
}

expect "--help --version apply check compare export import list merge set show" halquorv-cli ""
expect "list" halquorv-cli li
expect "B.BIN a.bin sub" halquorv-cli list ""
expect "B.BIN a.bin sub" halquorv-cli import ""
expect "c.csv sub" halquorv-cli import a.bin ""
expect "- c.csv sub" halquorv-cli export a.bin ""
expect "c.csv sub" halquorv-cli import --answer yes a.bin ""
expect "- d.json sub" halquorv-cli apply a.bin ""
# Every option's value is skipped when counting the arguments.
expect "- c.csv sub" halquorv-cli export --encoding utf-8 a.bin ""
expect "- c.csv sub" halquorv-cli export --codepage 437 --encoding raw a.bin ""
expect "c.csv sub" halquorv-cli import --encoding raw --codepage 437 --output B.BIN a.bin ""
expect "B.BIN a.bin sub" halquorv-cli import --encoding utf-8 ""
expect "3 30 31 32 33 34 35 36 37 38 39" halquorv-cli set --name Road --description Wet a.bin 3
expect "3 30 31 32 33 34 35 36 37 38 39" halquorv-cli show --codepage 437 a.bin 3
expect "- d.json sub" halquorv-cli apply --answer yes --codepage 437 --output B.BIN a.bin ""
expect "B.BIN a.bin sub" halquorv-cli compare --show match a.bin ""
expect "raw utf-8" halquorv-cli import a.bin --encoding ""
# - stands for standard output or input where the argument takes it, and counts as an argument.
expect "- --codepage --encoding --help" halquorv-cli export a.bin -
expect "--codepage --encoding --help" halquorv-cli export a.bin --
expect "- --answer --codepage --help --output" halquorv-cli apply a.bin -
expect "" halquorv-cli export a.bin - ""
expect "" halquorv-cli apply a.bin - ""
expect "--codepage --help --json" halquorv-cli list -
expect "B.BIN a.bin sub" halquorv-cli compare a.bin ""
expect "B.BIN a.bin sub" halquorv-cli check a.bin B.BIN ""
expect "3 30 31 32 33 34 35 36 37 38 39" halquorv-cli set a.bin 3
expect "3 30 31 32 33 34 35 36 37 38 39" halquorv-cli show a.bin 7 3
expect "added deleted match modified moved" halquorv-cli compare a.bin B.BIN --show ""
expect "match,modified match,moved" halquorv-cli compare a.bin B.BIN --show match,mo
expect "added,moved,deleted added,moved,match added,moved,modified" halquorv-cli compare a.bin B.BIN --show added,moved,
expect "1252 437" halquorv-cli show a.bin --codepage ""
expect "no yes" halquorv-cli apply a.bin d.json --answer ""
expect "0 1" halquorv-cli set a.bin 3 --active ""
expect "--answer --codepage --help --output" halquorv-cli apply a.bin d.json --
expect "--codepage --help --json" halquorv-cli list a.bin --
expect "--codepage --help --json --show" halquorv-cli compare a.bin B.BIN --
expect "--help --json" halquorv-cli check --
expect "B.BIN a.bin sub" halquorv-cli merge a.bin ""
expect "B.BIN a.bin sub" halquorv-cli merge a.bin B.BIN --ours ""
expect "" halquorv-cli merge a.bin B.BIN a.bin ""
expect "--codepage --help --json --ours --output --theirs" halquorv-cli merge a.bin B.BIN a.bin --
expect "B.BIN a.bin sub" halquorv-cli merge a.bin B.BIN a.bin --output ""
expect "1252 437" halquorv-cli merge a.bin B.BIN a.bin --json --codepage ""
expect "--active --answer --codepage --description --help --name --output" halquorv-cli set a.bin 3 --

sorted() { tr ' |' '\n\n' | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'; }
if [[ -n $cli ]]; then
    for command in list show export import check compare set apply merge; do
        help=$("$cli" "$command" --help) || { echo "$command --help failed"; status=1; }
        options=$(printf '%s\n' "$help" | sed -n 's/^  \(--[a-z]*\).*/\1/p')
        expect "$(echo --help $options | sorted)" halquorv-cli "$command" --
        # An option shown with its values, "--answer yes|no", offers them.
        while read -r option values; do
            expect "$(echo "$values" | sorted)" halquorv-cli "$command" "$option" ""
        done < <(printf '%s\n' "$help" | sed -n 's/^  \(--[a-z]*\) \([^ ]*|[^ ]*\) .*/\1 \2/p')
        # The word after an option that takes a value is no argument: FILE comes next.
        while read -r option; do
            expect "B.BIN a.bin sub" halquorv-cli "$command" "$option" x ""
        done < <(printf '%s\n' "$help" | sed -n 's/^  \(--[a-z]*\) [^ ].*/\1/p')
    done
fi
exit $status
