#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
halquorv_install_missing build test

# The include directions between the source folders.
tools/check-layers.sh

cmake --preset test
cmake --build --preset test -j"$(nproc)"

# Every fuzz target briefly, so that they keep building and running.
./fuzz.sh 3

ctest --preset test -j"$(nproc)"
