#!/usr/bin/env bash
# Checks that the source folders include each other only in the allowed
# directions (ARCHITECTURE.md):
#   - a core file (listed for halquorv_core in its folder's CMakeLists.txt)
#     and every file of cli/ include no Qt header and no GUI file;
#   - no GUI file outside app/ includes anything from app/;
#   - a GUI file outside app/ includes GUI files only of its own folder, of
#     gui/ and of scenario/ (the document); gui/ only its own;
#   - the folders, joined by their includes, form no circle.
# Prints each breach and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(scenario settings csv compare editor gui app cli)

declare -A layer # file -> core | gui | cli

# The files listed in a target_sources(<target> ...) block of a CMakeLists.txt.
listed() {
    awk -v target="$2" '
        $0 ~ "target_sources\\(" target "( |$)" { inside = 1; next }
        inside && /\)/ { inside = 0 }
        inside { for (i = 1; i <= NF; i++) print $i }
    ' "$1/CMakeLists.txt"
}

for folder in "${folders[@]}"; do
    [ -f "$folder/CMakeLists.txt" ] || continue
    for file in $(listed "$folder" halquorv_core); do layer["$folder/$file"]=core; done
    for file in $(listed "$folder" halquorv_gui); do layer["$folder/$file"]=gui; done
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        if [ "$folder" = cli ]; then
            layer["$file"]=cli
        elif [ -z "${layer[$file]:-}" ]; then
            # Not in a library: a program's own files (the editor's main.cpp).
            layer["$file"]=gui
        fi
    done
done

breaches=0
breach() {
    echo "$1"
    breaches=$((breaches + 1))
}

# Whether a GUI file of folder $1 (not app/) may include a GUI file of folder $2.
allowed_gui_include() {
    [ "$2" = "$1" ] && return 0
    [ "$1" = gui ] && return 1
    [ "$2" = gui ] || [ "$2" = scenario ]
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

for file in "${!layer[@]}"; do
    folder=${file%%/*}
    kind=${layer[$file]}
    while IFS= read -r line; do
        case $line in
        *'#include <Q'*)
            [ "$kind" = gui ] || breach "$file: a $kind file includes Qt: $line"
            ;;
        *'#include "'*/*'"'*)
            target=${line#*\"}
            target=${target%%\"*}
            to=${target%%/*}
            target_kind=${layer[$target]:-}
            [ -n "$target_kind" ] || continue
            [ "$to" = "$folder" ] || echo "$folder $to" >>"$edges"
            if [ "$kind" != gui ] && [ "$target_kind" = gui ]; then
                breach "$file: a $kind file includes the GUI file $target"
            fi
            if [ "$kind" = gui ] && [ "$folder" != app ] && [ "$to" = app ]; then
                breach "$file: only app/ may include app/ ($target)"
            fi
            if [ "$kind" = gui ] && [ "$folder" != app ] && [ "$to" != app ] && [ "$target_kind" = gui ] \
                && ! allowed_gui_include "$folder" "$to"; then
                breach "$file: a GUI file of $folder/ includes the GUI file $target of another folder"
            fi
            ;;
        esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done

if ! loop=$(sort -u "$edges" | tsort 2>&1 >/dev/null); then
    breach "the folders include each other in a circle: $(echo "$loop" | grep -v 'input contains a loop' | sed 's/^tsort: //' | tr '\n' ' ')"
fi

if [ "$breaches" -gt 0 ]; then
    echo "$breaches breach(es) of the layers; see ARCHITECTURE.md"
    exit 1
fi
echo "layers: ok (${#layer[@]} files)"
