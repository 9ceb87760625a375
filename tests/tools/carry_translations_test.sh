#!/bin/sh
# An update of a translation (lupdate, then tools/carry-translations.pl, as
# the target update_translations runs them) keeps the translation of a text
# whose context was renamed, finished; a text with two old translations, a
# changed text and a removed one are left to the translator.
# Usage: carry_translations_test.sh SOURCE_DIR LUPDATE
set -eu
source=$1
lupdate=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/texts.cpp" <<'CPP'
const char* a = QT_TRANSLATE_NOOP("Renamed", "Moved text");
const char* b = QT_TRANSLATE_NOOP("Kept", "Kept text");
const char* c = QT_TRANSLATE_NOOP("Kept", "Changed text, now longer");
const char* d = QT_TRANSLATE_NOOP("Renamed", "Twice");
CPP
cat > "$work/texts_de.ts" <<'TS'
<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Old</name>
    <message>
        <source>Moved text</source>
        <translation>Verschobener Text</translation>
    </message>
    <message>
        <source>Twice</source>
        <translation>Zweimal</translation>
    </message>
</context>
<context>
    <name>Older</name>
    <message>
        <source>Twice</source>
        <translation>Doppelt</translation>
    </message>
</context>
<context>
    <name>Kept</name>
    <message>
        <source>Kept text</source>
        <translation>Bleibt</translation>
    </message>
    <message>
        <source>Changed text</source>
        <translation>Geänderter Text</translation>
    </message>
</context>
</TS>
TS
"$lupdate" -locations none "$work/texts.cpp" -ts "$work/texts_de.ts" > /dev/null
perl "$source/tools/carry-translations.pl" "$work/texts_de.ts" > /dev/null
ts=$work/texts_de.ts

# The message of context $1 and text $2, on one line.
entry() {
    awk -v context="$1" -v text="$2" '
        /<name>/ { sub(/.*<name>/, ""); sub(/<\/name>.*/, ""); name = $0 }
        /<message>/ { message = "" }
        { message = message $0 }
        /<\/message>/ && name == context && index(message, "<source>" text "</source>") { print message }
    ' "$ts"
}
expect() {
    found=$(entry "$1" "$2")
    case $found in
    *"$3"*) ;;
    *) echo "$1/$2: expected $3, found: ${found:-nothing}" >&2; cat "$ts" >&2; exit 1 ;;
    esac
}

expect Renamed "Moved text" "<translation>Verschobener Text</translation>"
[ -z "$(entry Old "Moved text")" ] || { echo "the renamed text's old entry stayed" >&2; exit 1; }
expect Renamed Twice '<translation type="unfinished"></translation>'
expect Old Twice 'type="vanished">Zweimal'
expect Older Twice 'type="vanished">Doppelt'
expect Kept "Kept text" "<translation>Bleibt</translation>"
expect Kept "Changed text" 'type="vanished">Geänderter Text'
expect Kept "Changed text, now longer" 'type="unfinished"'
echo "carry-translations: a renamed context keeps its translations"
