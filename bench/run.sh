#!/usr/bin/env bash
# Whole-process benchmarks against their floors, measured side by side in one
# run (alternating, medians over RUNS runs), and the in-process core figures.
# Usage: bench/run.sh [RUNS]   (default 15; needs the default build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-15}
bin=build/bin
sample=samples/quorvald.bin
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

[ -x "$bin/halquorv-cli" ] || { echo "build first: cmake --preset default && cmake --build --preset default"; exit 1; }

now() { local t=$EPOCHREALTIME; echo "${t/./}"; } # microseconds

# Microseconds for one invocation, averaged over a batch of invocations.
batch() {
    local n=100 start end
    start=$(now)
    for ((i = 0; i < n; i++)); do "$@" > /dev/null || true; done
    end=$(now)
    echo $(((end - start) / n))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

results=()
verdict() { # name value budget unit
    local ok
    ok=$(awk -v v="$2" -v b="$3" 'BEGIN { print (v <= b) ? "ok" : "over" }')
    results+=("$(printf '%-44s %10s %10s  %s' "$1" "$2$4" "$3$4" "$ok")")
}

ratio_of() { # name budget floor-command... -- command...
    local name=$1 budget=$2
    shift 2
    local floor=() cmd=()
    while [ "$1" != -- ]; do floor+=("$1"); shift; done
    shift
    cmd=("$@")
    local ratios=()
    for ((r = 0; r < runs; r++)); do
        local a b
        b=$(batch "${floor[@]}")
        a=$(batch "${cmd[@]}")
        ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
    done
    verdict "$name" "$(printf '%s\n' "${ratios[@]}" | median)" "$budget" "x"
}

# 1. The CLI against a process that merely reads the same files.
"$bin/halquorv-cli" set "$sample" 0 --name Moved --output "$work/b.bin" > /dev/null
ratio_of "halquorv-cli list F / cat F" 1.5 cat "$sample" -- "$bin/halquorv-cli" list "$sample"
ratio_of "halquorv-cli compare A B / cmp A B" 1.5 cmp "$sample" "$work/b.bin" -- \
    "$bin/halquorv-cli" compare "$sample" "$work/b.bin"

# 2 and 3. The editor against the toolkit's own floor, under Xvfb.
if [ -x "$bin/halquorv" ] && [ -x "$bin/bench_minimal_qt" ] && command -v Xvfb > /dev/null && command -v xdotool > /dev/null; then
    export DISPLAY=:97
    Xvfb "$DISPLAY" -noreset -screen 0 1280x1024x24 > /dev/null 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 50; i++)); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done
    export HALQUORV_SETTINGS="$work/halquorv.ini"
    # A desktop session has a message bus; without one, Qt's input-method
    # support in either program would try to start one at every launch.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

    # Starts a program, waits until a window with the title is mapped, prints
    # the microseconds that took and the peak RSS in KiB, and ends it.
    startup() { # title command...
        local title=$1 start pid t rss
        shift
        start=$(now)
        "$@" > /dev/null 2>&1 &
        pid=$!
        until xdotool search --onlyvisible --name "$title" > /dev/null 2>&1; do :; done
        t=$(($(now) - start))
        sleep 0.3
        rss=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        echo "$t $rss"
    }
    times=() mems=()
    for ((r = 0; r < runs; r++)); do
        read -r tf mf < <(startup "Minimal Qt main window" "$bin/bench_minimal_qt")
        read -r te me < <(startup "Halvex" "$bin/halquorv" "$sample")
        times+=("$(awk -v a="$te" -v b="$tf" 'BEGIN { printf "%.3f", a / b }')")
        mems+=("$(awk -v a="$me" -v b="$mf" 'BEGIN { printf "%.3f", a / b }')")
    done
    verdict "editor start-up / minimal Qt window" "$(printf '%s\n' "${times[@]}" | median)" 1.3 "x"
    verdict "editor peak RSS, one document / minimal" "$(printf '%s\n' "${mems[@]}" | median)" 1.3 "x"

    files=()
    for ((i = 0; i < 50; i++)); do cp "$sample" "$work/q$i.bin"; files+=("$work/q$i.bin"); done
    per=()
    for ((r = 0; r < 3; r++)); do
        read -r _ m1 < <(startup "Halvex" "$bin/halquorv" "${files[0]}")
        read -r _ m50 < <(startup "Halvex" "$bin/halquorv" "${files[@]}")
        per+=($(((m50 - m1) / 49)))
    done
    verdict "editor memory per further document" "$(printf '%s\n' "${per[@]}" | median)" 400 " KiB"

    # Idle: how often the editor wakes up (context switches over 10 s) with
    # ten watched documents, against the editor with none.
    idle_switches() { # command...
        local pid before after
        "$@" > /dev/null 2>&1 &
        pid=$!
        until xdotool search --onlyvisible --name "Halvex" > /dev/null 2>&1; do :; done
        sleep 2
        switches() { awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$pid/status"; }
        before=$(switches)
        sleep 10
        after=$(switches)
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        echo $((after - before))
    }
    idle_none=$(idle_switches "$bin/halquorv")
    idle_ten=$(idle_switches "$bin/halquorv" "${files[@]:0:10}")
    # A handful of switches either way is noise (the X server's own traffic).
    verdict "idle wake-ups in 10 s, 10 watched documents" "$idle_ten" "$((idle_none + 5))" ""
else
    echo "(editor figures skipped: needs build/bin/halquorv, build/bin/bench_minimal_qt, Xvfb and xdotool)"
fi

# The document's history and the watching of its file, in process.
if [ -x "$bin/bench_documents" ]; then
    while read -r name value unit; do
        case $name in
        undo_ms) verdict "10,000 applies then 10,000 undos" "$value" 50 " ms" ;;
        history_kib) verdict "history of 10,000 steps" "$value" 4096 " KiB" ;;
        reload_ms) verdict "external rename to reloaded table (median)" "$value" 500 " ms" ;;
        esac
    done < <(DBUS_SESSION_BUS_ADDRESS=disabled: "$bin/bench_documents" 2> /dev/null)
fi

# In process: each core operation under 100 microseconds. Files go to a
# memory file system so that the figure is the program's, not the disk's
# flush (measured separately below).
if [ -x "$bin/bench_core" ]; then
    HALQUORV_BENCH_DIR=/dev/shm "$bin/bench_core" --benchmark_format=csv 2> /dev/null > "$work/core.csv"
    while IFS=, read -r name _ real _ unit _; do
        name=${name//\"/}
        case "$unit" in ns) us=$(awk -v v="$real" 'BEGIN { printf "%.1f", v / 1000 }') ;; us) us=$real ;; *) continue ;; esac
        verdict "in process: $name" "$us" 100 " us"
    done < <(tail -n +2 "$work/core.csv")
    disk=$("$bin/bench_core" --benchmark_filter=SaveAtomically --benchmark_format=csv 2> /dev/null | tail -n 1 | cut -d, -f3)
    echo "(for reference: an atomic save on $(df --output=fstype /tmp | tail -n 1) with its flush to disk takes $(awk -v v="$disk" 'BEGIN { printf "%.0f", v / 1000 }') us)"
fi

printf '\n%-44s %10s %10s  %s\n' "measure" "value" "budget" ""
printf '%s\n' "${results[@]}"
! printf '%s\n' "${results[@]}" | grep -q ' over$'
