#!/bin/sh
# The check of a translation passes on the tracked one and fails on each
# fault planted in a copy: a text of the sources that it lacks, an
# unfinished entry, an obsolete entry.
# Usage: check_translations_test.sh SOURCE_DIR LUPDATE LRELEASE SOURCES_LIST TS [LUPDATE_OPTION...]
set -eu
source=$1
lupdate=$2
lrelease=$3
sources=$4
ts=$5
shift 5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# run SOURCES TS [LUPDATE_OPTION...]: the check's report, and its status.
run() {
    list=$1
    file=$2
    shift 2
    bash "$source/tools/check-translations.sh" "$lupdate" "$lrelease" "$list" "$file" -I "$source" "$@" 2>&1
}

run "$sources" "$ts" "$@" > "$work/out" || { cat "$work/out" >&2; echo "the tracked translation fails its check" >&2; exit 1; }

# A text that the translation lacks.
printf 'const char* planted = QT_TRANSLATE_NOOP("Planted", "A text nobody has translated");\n' > "$work/planted.cpp"
cat "$sources" > "$work/sources.lst"
echo "$work/planted.cpp" >> "$work/sources.lst"
if run "$work/sources.lst" "$ts" "$@" > "$work/out"; then echo "a missing text not caught" >&2; exit 1; fi
grep -q "1 text(s) of the sources missing" "$work/out" || { cat "$work/out" >&2; exit 1; }

# An unfinished entry.
sed 's|<translation>Bereit</translation>|<translation type="unfinished">Bereit</translation>|' "$ts" > "$work/halquorv_de.ts"
if run "$sources" "$work/halquorv_de.ts" "$@" > "$work/out"; then echo "an unfinished entry not caught" >&2; exit 1; fi
grep -q "Commands: Ready" "$work/out" || { cat "$work/out" >&2; exit 1; }

# An entry whose text the sources no longer have.
sed 's|^</TS>|<context>\n    <name>Planted</name>\n    <message>\n        <source>Gone</source>\n        <translation>Fort</translation>\n    </message>\n</context>\n</TS>|' "$ts" > "$work/halquorv_de.ts"
if run "$sources" "$work/halquorv_de.ts" "$@" > "$work/out"; then echo "an obsolete entry not caught" >&2; exit 1; fi
grep -q "Planted: Gone" "$work/out" || { cat "$work/out" >&2; exit 1; }
echo "check-translations: every planted fault is caught"
