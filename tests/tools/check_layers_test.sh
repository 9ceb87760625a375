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
    for folder in scenario settings csv compare editor gui app cli tools; do
        cp -r "$source/$folder" "$work/tree/"
    done
    echo "$line" >>"$work/tree/$file"
    if out=$("$work/tree/tools/check-layers.sh" 2>&1); then
        echo "not caught: $line in $file" >&2
        exit 1
    fi
    echo "$out" | grep -q "$expected" || { echo "unexpected report for $file: $out" >&2; exit 1; }
done <<'CASES'
scenario/scenario.cpp|#include <QString>|core file includes Qt
cli/clitool.cpp|#include "csv/csvcommands.h"|cli file includes the GUI file
compare/comparedlg.cpp|#include "app/mainframe.h"|only app/ may include app/
gui/widgets.cpp|#include "editor/quorvaldview.h"|GUI file of gui/ includes the GUI file
gui/widgets.cpp|#include "scenario/quorvalddoc.h"|GUI file of gui/ includes the GUI file
editor/quorvaldview.cpp|#include "compare/comparedlg.h"|GUI file of editor/ includes the GUI file
scenario/fileerror.cpp|#include "csv/scenariocsv.h"|circle
CASES
echo "check-layers: every breach is caught"
