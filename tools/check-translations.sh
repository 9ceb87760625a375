#!/usr/bin/env bash
# Checks a translation against the sources, from what lupdate and lrelease
# say of it: lupdate, run as the target update_translations runs it on a
# copy of TS, finds no new text and keeps no obsolete entry (one whose text
# has gone from the sources), and lrelease finds no unfinished one.
# Usage: check-translations.sh LUPDATE LRELEASE SOURCES_LIST TS [LUPDATE_OPTION...]
# (SOURCES_LIST: lupdate's @file of the sources, one a line). Prints each
# text at fault and exits 1 when there is one.
set -euo pipefail
lupdate=$1
lrelease=$2
sources=$3
ts=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$ts")
cp "$ts" "$work/$name"

status=0
fail() { echo "$name: $*" >&2; status=1; }
# The source texts of the entries of a type ("unfinished", "vanished", "obsolete").
entries() {
    awk -v type="$1" '
        /<name>/ { sub(/.*<name>/, ""); sub(/<\/name>.*/, ""); context = $0 }
        /<source>/ { source = $0; sub(/.*<source>/, "", source); sub(/<\/source>.*/, "", source) }
        index($0, "type=\"" type "\"") { print "    " context ": " source }
    ' "$work/$name"
}

updated=$("$lupdate" "$@" "@$sources" -ts "$work/$name" 2>&1) || { echo "$updated" >&2; fail "lupdate failed"; exit 1; }
new=$(sed -n 's/.*Found [0-9]* source text(s) (\([0-9]*\) new.*/\1/p' <<< "$updated")
[ -n "$new" ] || { echo "$updated" >&2; fail "no summary from lupdate"; exit 1; }
[ "$new" -eq 0 ] || fail "$new text(s) of the sources missing (build the target update_translations, then translate them)"
# lupdate names the entries it has just made obsolete; the file holds them all.
if grep -q -E '(Kept|Removed) [0-9]+ obsolete' <<< "$updated" || grep -q -E 'type="(vanished|obsolete)"' "$work/$name"; then
    fail "obsolete entries, whose texts the sources no longer have:"
    entries vanished >&2
    entries obsolete >&2
fi

released=$("$lrelease" "$work/$name" -qm "$work/check.qm" 2>&1) || { echo "$released" >&2; fail "lrelease failed"; exit 1; }
unfinished=$(sed -n 's/.*([0-9]* finished and \([0-9]*\) unfinished).*/\1/p' <<< "$released")
[ -n "$unfinished" ] || { echo "$released" >&2; fail "no summary from lrelease"; exit 1; }
if [ "$unfinished" -ne 0 ] || grep -q 'untranslated source text' <<< "$released"; then
    fail "unfinished entries:"
    entries unfinished >&2
fi
[ $status -eq 0 ] && echo "$name: every text translated, none obsolete ($(sed -n 's/.*Generated \([0-9]*\) translation.*/\1/p' <<< "$released") texts)"
exit $status
