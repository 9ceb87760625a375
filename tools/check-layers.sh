#!/usr/bin/env bash
# Checks that the source folders include each other only in the allowed
# directions (ARCHITECTURE.md). A file's folder says its layer:
#   - core/ and cli/ include no Qt header and nothing of gui/;
#   - cli/ is included by nobody;
#   - no folder of gui/ but gui/app/ includes gui/app/;
#   - gui/common/ includes no other GUI folder; gui/document/ only
#     gui/common/; the window folders (gui/editor/, gui/compare/, gui/csv/)
#     only gui/common/ and gui/document/ besides their own;
#   - the folders (core/io, gui/editor, cli, ...), joined by their includes,
#     form no circle.
# Prints each breach and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The folder of a file or include path: core/io, gui/app, cli.
folder_of() {
    case $1 in
    core/*/* | gui/*/*)
        local rest=${1#*/}
        echo "${1%%/*}/${rest%%/*}"
        ;;
    *) echo "${1%%/*}" ;;
    esac
}

breaches=0
breach() {
    echo "$1"
    breaches=$((breaches + 1))
}

# Whether a file of folder $1 may include a file of folder $2 (another folder).
allowed() {
    local from=$1 to=$2
    case $to in cli) return 1 ;; esac
    case $from in
    core/* | cli) [[ $to == core/* ]] ;;
    gui/app) return 0 ;;
    gui/common) [[ $to == core/* ]] ;;
    gui/document) [[ $to == core/* || $to == gui/common ]] ;;
    gui/*) [[ $to == core/* || $to == gui/common || $to == gui/document ]] ;;
    *) return 0 ;;
    esac
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

files=0
while IFS= read -r file; do
    files=$((files + 1))
    from=$(folder_of "$file")
    while IFS= read -r line; do
        case $line in
        *'#include <Q'*)
            [[ $from == gui/* ]] || breach "$file: a file of $from/ includes Qt: $line"
            ;;
        *'#include "'*/*'"'*)
            target=${line#*\"}
            target=${target%%\"*}
            [ -e "$target" ] || continue
            to=$(folder_of "$target")
            [ "$to" = "$from" ] && continue
            echo "$from $to" >>"$edges"
            if ! allowed "$from" "$to"; then
                case $to in
                gui/app) breach "$file: only gui/app/ may include gui/app/ ($target)" ;;
                *) breach "$file: a file of $from/ includes $target of $to/" ;;
                esac
            fi
            ;;
        esac
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find core gui cli -name '*.h' -o -name '*.cpp' | grep -v '^gui/res/' | sort)

if ! loop=$(sort -u "$edges" | tsort 2>&1 >/dev/null); then
    breach "the folders include each other in a circle: $(echo "$loop" | grep -v 'input contains a loop' | sed 's/^tsort: //' | tr '\n' ' ')"
fi

if [ "$breaches" -gt 0 ]; then
    echo "$breaches breach(es) of the layers; see ARCHITECTURE.md"
    exit 1
fi
echo "layers: ok ($files files)"
