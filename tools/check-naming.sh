#!/usr/bin/env bash
# Checks the naming rule (README.md, "Naming") on the product code: every
# name declared in core/, gui/ and cli/ is Qt style, or it is a name of the
# original program, which tools/naming-allowlist.txt lists. Runs Debian's clang-tidy,
# check readability-identifier-naming as .clang-tidy configures it (written
# by tools/naming.py from the rule and the allowlist, again here when they
# have changed), on the product's translation units of a Clang build, at most
# 8 at a time. Prints each name against the rule with its Qt-style name and
# exits 1 when there is one. Tests, benchmarks, fuzz targets and the
# generated moc and resource files are not checked.
#
# Usage: tools/check-naming.sh [-jN] [BUILD_DIR]
#   N clang-tidy processes at once (default: the processors, at most 8);
#   BUILD_DIR holds compile_commands.json; by default build-release-clang,
#   configured with the release-clang preset when it is missing.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"

jobs=$(nproc)
case ${1-} in -j*) jobs=${1#-j}; shift ;; esac
[ "$jobs" -le 8 ] || jobs=8
build=${1:-build-release-clang}
if [ ! -f "$build/compile_commands.json" ] && [ "$build" = build-release-clang ]; then
    cmake --preset release-clang >/dev/null
fi
[ -f "$build/compile_commands.json" ] || { echo "check-naming: no $build/compile_commands.json" >&2; exit 2; }
build=$(cd "$build" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 tools/naming.py config >"$work/clang-tidy"
if ! cmp -s "$work/clang-tidy" .clang-tidy; then
    cp "$work/clang-tidy" .clang-tidy
    echo "check-naming: wrote .clang-tidy again from tools/naming-allowlist.txt and tools/naming.py; commit it"
fi

# The product's translation units: the sources of core/, gui/, cli/ (the
# generated files lie in the build tree) and the headers without a source.
python3 tools/naming.py units "$source_dir" "$build" core gui cli >"$work/units"
[ -s "$work/units" ] || { echo "check-naming: no product translation unit in $build/compile_commands.json" >&2; exit 2; }

export build work source_dir
# Each unit's output in its own file; a unit that clang-tidy cannot compile
# is named.
tr '\n' '\0' <"$work/units" | xargs -0 -P "$jobs" -I{} sh -c '
    out="$work/$(echo "$1" | tr / _).log"
    clang-tidy --quiet -p "$build" --header-filter="^$source_dir/(core|gui|cli)/" "$1" >"$out" 2>&1 ||
        echo "$1" >>"$work/failed"
' sh {}

if [ -s "$work/failed" ]; then
    echo "check-naming: clang-tidy failed on:" >&2
    while read -r unit; do
        echo "== $unit" >&2
        grep -E 'error' "$work/$(echo "$unit" | tr / _).log" | head -n 20 >&2 || true
    done <"$work/failed"
    exit 2
fi

if ! cat "$work"/*.log | python3 tools/naming.py report "$source_dir" >"$work/report"; then
    echo "Names against the naming rule (README.md, Naming), with their Qt-style names;"
    echo "a name of the original program goes to tools/naming-allowlist.txt instead:"
    cat "$work/report"
    echo "check-naming: $(wc -l <"$work/report") names against the rule"
    exit 1
fi
unused=$(python3 tools/naming.py unused "$source_dir")
[ -z "$unused" ] || echo "check-naming: no longer in the code, so the allowlist may drop them: $unused"
echo "check-naming: the names of $(wc -l <"$work/units") translation units follow the rule"
