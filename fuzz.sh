#!/usr/bin/env bash
# ./fuzz.sh [SECONDS]: builds the libFuzzer targets under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for SECONDS (default 60) from its
# seed corpus in fuzz/corpus/NAME. Crashing inputs land in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
halquorv_install_missing build test

seconds=${1:-60}
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j"$(nproc)" > /dev/null
mkdir -p build-fuzz/artifacts

status=0
for target in build-fuzz/bin/fuzz_*; do
    name=$(basename "$target")
    name=${name#fuzz_}
    work=$(mktemp -d)
    # Scratch files in memory where there is a tmpfs: a save's flushes cost nothing there.
    scratch=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
    cp -r "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
    log=build-fuzz/$name.log
    if TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=1 "$target" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
        -artifact_prefix=build-fuzz/artifacts/"$name"- "$work" > "$log" 2>&1; then
        runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -n 1 | grep -o '[0-9]*' | head -n 1)
        printf '%-20s ok   %s executions\n' "$name" "${runs:-?}"
    else
        printf '%-20s FAIL (see %s)\n' "$name" "$log"
        tail -n 30 "$log"
        status=1
    fi
    rm -rf "$work" "$scratch"
done
exit $status
