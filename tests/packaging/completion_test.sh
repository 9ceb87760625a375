#!/bin/bash
# Runs the bash completion of halquorv-cli on command lines in a folder of
# sample files and compares what it offers with what it should.
set -u
export LC_ALL=C
completion=$1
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
expect "c.csv sub" halquorv-cli export a.bin ""
expect "c.csv sub" halquorv-cli import --answer yes a.bin ""
expect "d.json sub" halquorv-cli apply a.bin ""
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
exit $status
