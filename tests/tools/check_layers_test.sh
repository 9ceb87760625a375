#!/bin/sh
# The layer check passes on the source tree and names each kind of breach
# made in a copy of it.
# Usage: check_layers_test.sh SOURCE_DIR
set -eu
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$source/tools/check-layers.sh" >/dev/null || { echo "the source tree breaks its layers" >&2; exit 1; }

# Each case: the file to add a line to, the line, and a word of the report.
while IFS='|' read -r file line expected; do
    rm -rf "$work/tree"
    mkdir "$work/tree"
    for folder in core gui cli tools; do
        cp -r "$source/$folder" "$work/tree/"
    done
    echo "$line" >>"$work/tree/$file"
    if out=$("$work/tree/tools/check-layers.sh" 2>&1); then
        echo "not caught: $line in $file" >&2
        exit 1
    fi
    echo "$out" | grep -q "$expected" || { echo "unexpected report for $file: $out" >&2; exit 1; }
done <<'CASES'
core/scenario/scenario.cpp|#include <QString>|core/scenario/ includes Qt
cli/clitool.cpp|#include <QString>|cli/ includes Qt
cli/clitool.cpp|#include "gui/csv/csvcommands.h"|includes gui/csv/csvcommands.h
core/io/heldfile.cpp|#include "gui/document/quorvalddoc.h"|includes gui/document/quorvalddoc.h
core/io/heldfile.cpp|#include "cli/clitool.h"|includes cli/clitool.h
gui/compare/comparedlg.cpp|#include "gui/app/mainframe.h"|only gui/app/ may include gui/app/
gui/common/widgets.cpp|#include "gui/editor/quorvaldview.h"|gui/common/ includes
gui/common/widgets.cpp|#include "gui/document/quorvalddoc.h"|gui/common/ includes
gui/editor/quorvaldview.cpp|#include "gui/compare/comparedlg.h"|gui/editor/ includes
core/io/fileerror.cpp|#include "core/csv/scenariocsv.h"|circle
CASES
echo "check-layers: every breach is caught"
