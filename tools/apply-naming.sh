#!/usr/bin/env bash
# Renames every name of the product code (core/, gui/, cli/) that breaks the
# naming rule to its Qt-style name (tools/naming.py, qt_name), with every
# use of it in the product, the tests, the benchmarks and the fuzz targets.
# clang-tidy finds each name and its uses, in every translation unit of the
# Release-Clang build (product, tests, benchmarks) and of the fuzz build;
# tools/naming.py gives the new names and clang-apply-replacements writes
# them. Prints the renames and the names that need a hand fix; then build,
# run the tests and tools/check-naming.sh.
#
# Usage: tools/apply-naming.sh [-jN] [--dry-run] [--keep-fixes DIR]
#   N clang-tidy processes at once (default: the processors, at most 8);
#   --dry-run: print the renames, change nothing;
#   --keep-fixes DIR: leave clang-tidy's exported fixes in DIR (for
#   `tools/naming.py rename . DIR OUT` on the same tree).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"
jobs=$(nproc)
dry_run=
keep=
while [ $# -gt 0 ]; do
    case $1 in
    -j*) jobs=${1#-j} ;;
    --dry-run) dry_run=1 ;;
    --keep-fixes) keep=$2; shift ;;
    *) echo "usage: tools/apply-naming.sh [-jN] [--dry-run] [--keep-fixes DIR]" >&2; exit 2 ;;
    esac
    shift
done
[ "$jobs" -le 8 ] || jobs=8

for preset in release-clang fuzz; do
    [ -f "build-$preset/compile_commands.json" ] || cmake --preset "$preset" >/dev/null
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# clang-tidy reads the rule from .clang-tidy (the system headers then cost nothing).
python3 tools/naming.py config >.clang-tidy
mkdir "$work/fixes"

# Every translation unit of the source tree once, with the build that
# compiles it (the fuzz build only for fuzz/).
{
    python3 tools/naming.py units "$source_dir" build-release-clang core gui cli tests bench samples |
        sed "s|^|$source_dir/build-release-clang\t|"
    python3 tools/naming.py units "$source_dir" build-fuzz fuzz | sed "s|^|$source_dir/build-fuzz\t|"
} >"$work/units"

export work source_dir
start=$(date +%s)
n=0
while IFS= read -r line; do
    n=$((n + 1))
    printf '%s\t%s\0' "$n" "$line"
done <"$work/units" | xargs -0 -P "$jobs" -I{} sh -c '
    n=$(printf "%s" "$1" | cut -f1); build=$(printf "%s" "$1" | cut -f2); unit=$(printf "%s" "$1" | cut -f3)
    clang-tidy --quiet -p "$build" \
        --header-filter="^$source_dir/(core|gui|cli)/" --export-fixes="$work/fixes/$n.yaml" "$unit" \
        >"$work/fixes/$n.log" 2>&1 || { echo "clang-tidy failed on $unit:" >&2; grep "error:" "$work/fixes/$n.log" >&2; exit 255; }
' sh {}
echo "clang-tidy: $(wc -l <"$work/units") translation units in $(($(date +%s) - start)) s" >&2

rm -f "$work"/fixes/*.log
if [ -n "$keep" ]; then
    rm -rf "$keep"
    cp -r "$work/fixes" "$keep"
fi
# Where the Qt-style name would clash with a name in use: the file that
# declares the name, the name, the new name.
cat >"$work/overrides" <<'EOF'
gui/app/mainframe.cpp pScreen current
gui/editor/scenarioprintjob.cpp Name nameText
gui/editor/scenarioprintjob.cpp Description descriptionText
gui/editor/scenarioprintjob.cpp nMaxPage lastPage
EOF
python3 tools/naming.py rename "$source_dir" "$work/fixes" "$work/renames" "$work/overrides"
if ! ls "$work"/renames/*.yaml >/dev/null 2>&1; then
    echo "apply-naming: every name follows the rule" >&2
elif [ -z "$dry_run" ]; then
    # The files as they were, for the continuation lines to follow their brackets.
    sed -n "s|^MainSourceFile: *'\\{0,1\\}$source_dir/\\([^']*\\)'\\{0,1\\}$|\\1|p" "$work"/renames/*.yaml |
        while IFS= read -r file; do
            mkdir -p "$work/before/$(dirname "$file")"
            cp "$file" "$work/before/$file"
        done
    clang-apply-replacements "$work/renames"
    python3 tools/naming.py realign "$work/before" "$source_dir"
    echo "apply-naming: renamed; now build, run the tests and tools/check-naming.sh" >&2
fi
