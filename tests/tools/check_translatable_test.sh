#!/bin/sh
# The check that every text of the editor goes through the translation
# passes on the source tree and catches each kind of text planted in a copy
# of it; what a translation wraps, and what is no text, it lets be.
# Usage: check_translatable_test.sh SOURCE_DIR
set -eu
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$source/tools/check-translatable.sh" "$source" >/dev/null || { echo "the source tree has texts outside tr()" >&2; exit 1; }

# Each case: a file, a line planted in a function added to it, and whether the check must fail.
while IFS='|' read -r file line caught; do
    rm -rf "$work/tree"
    mkdir "$work/tree"
    cp -r "$source/gui" "$source/tools" "$work/tree/"
    printf 'void planted()\n{\n    %s\n}\n' "$line" >>"$work/tree/$file"
    if out=$("$work/tree/tools/check-translatable.sh" "$work/tree" 2>&1); then
        [ "$caught" = no ] || { echo "not caught: $line in $file" >&2; exit 1; }
    else
        [ "$caught" = yes ] || { echo "wrongly caught: $line in $file: $out" >&2; exit 1; }
        echo "$out" | grep -q "^$file:" || { echo "unexpected report for $line: $out" >&2; exit 1; }
    fi
done <<'CASES'
gui/editor/quorvaldview.cpp|label->setText(QStringLiteral("Planted"));|yes
gui/editor/quorvaldview.cpp|auto* button = new QPushButton("Planted", this);|yes
gui/app/mainframe.cpp|menu->addAction(QString::fromLatin1("Planted"));|yes
gui/app/mainframe.cpp|setWindowTitle("Planted");|yes
gui/app/documentmanager.cpp|m_prompts.message(nullptr, QLatin1String("Planted"));|yes
gui/compare/comparedlg.cpp|makeButton(QStringLiteral("Planted"), QStringLiteral("btnPlanted"), this);|yes
gui/common/filedialogs.cpp|const QString text = QStringLiteral("A planted sentence");|yes
gui/csv/csvcommands.cpp|action->setStatusTip(QObject::tr("Fine") + QStringLiteral(" and a planted tail"));|yes
gui/editor/quorvaldview.cpp|label->setText(tr("Translated"));|no
gui/editor/quorvaldview.cpp|label->setText(QCoreApplication::translate("Planted", "Translated words"));|no
gui/editor/quorvaldview.cpp|const char* text = QT_TRANSLATE_NOOP("Planted", "Marked words");|no
gui/editor/quorvaldview.cpp|button->setObjectName(QStringLiteral("btnPlanted"));|no
gui/editor/quorvaldview.cpp|qWarning("a log line, not a text of the editor");|no
CASES
echo "check-translatable: every planted text is caught"
