#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; builds the Release
# configuration with GCC and with Clang (warnings as errors, no tests run),
# a plain Release build without the test and benchmark libraries, and the
# Debian packages, which packaging/build-deb.sh checks; checks the include
# directions and the naming rule.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
halquorv_install_missing build test
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

# The include directions between the source folders.
tools/check-layers.sh
# Every text the editor shows goes through the translation.
tools/check-translatable.sh

cmake --preset test
cmake --build --preset test -j"$jobs"
# Each translation complete: no text of the sources missing, none
# unfinished, none obsolete, as lupdate and lrelease see it.
ctest --preset test -R '_is_complete$'

# A warning that only the optimiser shows stops the build here, not a user's.
for preset in release-gcc release-clang; do
    echo "== Release build: $preset"
    cmake --preset "$preset" > /dev/null
    cmake --build --preset "$preset" -j"$jobs" > "build-$preset/build.log" 2>&1 || { tail -n 40 "build-$preset/build.log"; exit 1; }
done

# The naming rule on the product code, from the Clang build's compile commands.
tools/check-naming.sh -j"$jobs" build-release-clang

# A plain Release build as a user or a distribution makes it, with only the
# programs' Build-Depends: without GoogleTest and Google Benchmark it says so
# and builds the two programs (tests and benchmarks left out).
echo "== Plain Release build without the test and benchmark libraries"
plain=build-plain
rm -rf "$plain"
mkdir "$plain"
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON > "$plain/configure.log" 2>&1 ||
    { cat "$plain/configure.log"; exit 1; }
grep -q 'Tests not built: GoogleTest' "$plain/configure.log" || { echo "no message about the tests"; exit 1; }
grep -q 'Benchmarks not built: Google Benchmark' "$plain/configure.log" || { echo "no message about the benchmarks"; exit 1; }
cmake --build "$plain" -j"$jobs" > "$plain/build.log" 2>&1 || { tail -n 40 "$plain/build.log"; exit 1; }
for program in halquorv halquorv-cli; do
    [ -x "$plain/bin/$program" ] || { echo "the plain build made no $program"; exit 1; }
done
"$plain/bin/halquorv-cli" check samples/quorvald.bin > /dev/null

# Every fuzz target briefly, so that they keep building and running.
./fuzz.sh 3

echo "== Debian packages"
packaging/build-deb.sh

ctest --preset test -j"$jobs"
