#!/usr/bin/env bash
# Installs what is missing, builds, and opens the editor on the bundled sample.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
halquorv_install_missing build

cmake --preset default
cmake --build --preset default -j"$(nproc)"

sample=samples/quorvald.bin
if [ ! -x build/bin/halquorv ]; then
    echo "The editor is not built yet; the command-line tool lists the sample:"
    exec build/bin/halquorv-cli list "$sample"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the editor on. Run it on a virtual one with:"
    echo "  xvfb-run -a build/bin/halquorv $sample"
    exit 1
fi
exec build/bin/halquorv "$sample"
