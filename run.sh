#!/usr/bin/env bash
# ./run.sh [FILE.bin...]: installs what is missing to build and show the
# editor, builds the two programs (no tests, no benchmarks), and opens the
# editor on the given files, or else on a copy of the bundled sample in the
# build folder (build/quorvald.bin, made afresh when samples/quorvald.bin is
# newer), so that the tracked sample is never edited.
set -euo pipefail
# Files named relative to where run.sh was started.
files=()
for f in "$@"; do
    case $f in /*) files+=("$f") ;; *) files+=("$PWD/$f") ;; esac
done
cd "$(dirname "$0")"
. tools/deps.sh
halquorv_install_missing build run

jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
cmake --preset default
cmake --build --preset default -j"$jobs" --target halquorv halquorv-cli

if [ ${#files[@]} -eq 0 ]; then
    copy=build/quorvald.bin
    if [ ! -e "$copy" ] || [ samples/quorvald.bin -nt "$copy" ]; then
        cp samples/quorvald.bin "$copy"
        echo "A fresh copy of the sample to edit: $copy"
    fi
    files=("$PWD/$copy")
fi
if [ ! -x build/bin/halquorv ]; then
    echo "The editor is not built yet; the command-line tool lists the file:"
    exec build/bin/halquorv-cli list "${files[0]}"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the editor on. Run it on a virtual one with:"
    echo "  xvfb-run -a $PWD/build/bin/halquorv ${files[*]}"
    if ! command -v xvfb-run > /dev/null; then
        echo "xvfb-run is in the packages xvfb and xauth:"
        echo "  sudo apt-get install --no-install-recommends xvfb xauth"
    fi
    exit 1
fi
exec build/bin/halquorv "${files[@]}"
