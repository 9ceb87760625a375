#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; builds the Release
# configuration with GCC and with Clang (warnings as errors, no tests run)
# and the Debian packages, which packaging/build-deb.sh checks.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
halquorv_install_missing build test
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

# The include directions between the source folders.
tools/check-layers.sh

cmake --preset test
cmake --build --preset test -j"$jobs"

# A warning that only the optimiser shows stops the build here, not a user's.
for preset in release-gcc release-clang; do
    echo "== Release build: $preset"
    cmake --preset "$preset" > /dev/null
    cmake --build --preset "$preset" -j"$jobs" > "build-$preset/build.log" 2>&1 || { tail -n 40 "build-$preset/build.log"; exit 1; }
done

# Every fuzz target briefly, so that they keep building and running.
./fuzz.sh 3

echo "== Debian packages"
packaging/build-deb.sh

ctest --preset test -j"$jobs"
