#!/usr/bin/env bash
# What a user waits for, each figure beside its floor in the same run, and the
# in-process core figures as ratios to theirs. Prints the table and exits
# non-zero when a budget is missed.
# Usage: bench/run.sh [--markdown] [PAIRS]
#   PAIRS: alternating floor/editor launches for the start-up (default 100, at
#   least 20). Needs the default build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
markdown=false
if [ "${1:-}" = --markdown ]; then
    markdown=true
    shift
fi
pairs=${1:-100}
((pairs >= 20)) || pairs=20
cli_runs=15
bin=build/bin
sample=samples/quorvald.bin
work=$(mktemp -d)
xvfb_pid=
shm_dir=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work" ${shm_dir:+"$shm_dir"}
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

median() { sort -n | awk '{ a[NR] = $1 } END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; print (m == int(m)) ? m : sprintf("%.3f", m) }'; }
# The first and third quartiles, for the line beside a median.
quartiles() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { printf "%s-%s", a[int((NR + 3) / 4)], a[int((3 * NR + 3) / 4)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

results=()
verdict() { # name value budget unit [note]
    local ok
    ok=$(awk -v v="$2" -v b="$3" 'BEGIN { print (v <= b) ? "ok" : "over" }')
    if $markdown; then
        results+=("| $1 | $2$4 | $3$4 | $ok | ${5:-} |")
    else
        results+=("$(printf '%-48s %9s %9s  %-4s  %s' "$1" "$2$4" "$3$4" "$ok" "${5:-}")")
    fi
}

# Alternates the floor and the command, a batch each, cli_runs times; judges
# the median of the pair ratios.
ratio_of() { # name budget floor-command... -- command...
    local name=$1 budget=$2
    shift 2
    local floor=() cmd=()
    while [ "$1" != -- ]; do floor+=("$1"); shift; done
    shift
    cmd=("$@")
    local ratios=() as=() bs=()
    for ((r = 0; r < cli_runs; r++)); do
        local a b
        b=$(batch "${floor[@]}")
        a=$(batch "${cmd[@]}")
        ratios+=("$(ratio "$a" "$b")") as+=("$a") bs+=("$b")
    done
    verdict "$name" "$(printf '%s\n' "${ratios[@]}" | median)" "$budget" "x" \
        "$(printf '%s\n' "${as[@]}" | median) / $(printf '%s\n' "${bs[@]}" | median) us"
}

# 1. The CLI against a process that merely reads the same files: a C++
# program linked as the CLI is (the C++ runtime as shared libraries, as
# Debian wants it), whose start-up is most of a short run; cat and cmp are
# printed beside it.
"$bin/halquorv-cli" set "$sample" 0 --name Moved --output "$work/b.bin" > /dev/null
ratio_of "halquorv-cli list F / C++ cat F" 1.5 "$bin/bench_cat_cpp" "$sample" -- "$bin/halquorv-cli" list "$sample"
ratio_of "halquorv-cli compare A B / C++ cmp A B" 1.5 "$bin/bench_cat_cpp" "$sample" "$work/b.bin" -- \
    "$bin/halquorv-cli" compare "$sample" "$work/b.bin"
ratio_of "halquorv-cli list F / cat F (printed)" 99 cat "$sample" -- "$bin/halquorv-cli" list "$sample"

# 2. The editor against the toolkit's floor (bench/minimal_qt.cpp: the same
# kind of window, the same Qt modules), on an X server of this run's own.
probe=$bin/bench_window_probe
if [ -x "$bin/halquorv" ] && [ -x "$bin/bench_minimal_qt" ] && [ -x "$probe" ] && command -v Xvfb > /dev/null; then
    # The X server and every launch share the two CPUs that were idlest over
    # a second: a virtual machine's CPUs differ in speed with what their
    # siblings run, and a pair's two launches on the same CPUs see the same.
    pin=()
    if command -v taskset > /dev/null; then
        cpus=$({ grep '^cpu[0-9]' /proc/stat; sleep 1; grep '^cpu[0-9]' /proc/stat; } |
            awk '{ idle = $5 + $6; if ($1 in first) print idle - first[$1], substr($1, 4); else first[$1] = idle }' |
            sort -rn | head -n 2 | awk '{ print $2 }' | paste -sd, -)
        [ -n "$cpus" ] && pin=(taskset -c "$cpus")
    fi
    # Xvfb picks a free display and writes its number once it takes clients.
    mkfifo "$work/display"
    "${pin[@]}" Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3> "$work/display" > /dev/null 2>&1 &
    xvfb_pid=$!
    read -r -t 20 display < "$work/display" || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=:$display
    # A home, settings and caches of this run's own.
    export HOME=$work/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
    export XDG_STATE_HOME=$HOME/.local/state
    mkdir -p -m 0700 "$HOME"
    export HALQUORV_SETTINGS="$work/halquorv.ini"
    # A desktop session has a message bus; without one, Qt's input-method
    # support in either program would try to start one at every launch.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    unset QT_QPA_PLATFORM SESSION_MANAGER

    # bench_window_probe starts the program, times it to the X server's map
    # of its window, reads its peak memory and ends it. Each launch has a
    # runtime folder of its own, so no editor finds a socket left by the
    # last; on a memory file system, as a session's runtime folder is.
    runtime_base=$work
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        runtime_base=$(mktemp -d /dev/shm/halquorv-bench.XXXXXX)
        shm_dir=$runtime_base
    fi
    launch() { # probe-options... -- command...
        local runtime
        runtime=$(mktemp -d "$runtime_base/runtime.XXXXXX")
        XDG_RUNTIME_DIR=$runtime "${pin[@]}" "$probe" "$@"
        rm -rf "$runtime"
    }

    for ((r = 0; r < 3; r++)); do # the caches warmed for both
        launch -- "$bin/bench_minimal_qt" > /dev/null
        launch -- "$bin/halquorv" "$sample" > /dev/null
    done
    # Each pair is launched floor first, the next editor first, so that
    # whatever the first launch of a pair leaves to the second (a warmer
    # cache, a busier server) falls on both alike.
    times=() mems=() tf_all=() te_all=() mf_all=() me_all=()
    for ((r = 0; r < pairs; r++)); do
        if ((r % 2 == 0)); then
            read -r tf mf < <(launch --settle 150 -- "$bin/bench_minimal_qt")
            read -r te me < <(launch --settle 150 -- "$bin/halquorv" "$sample")
        else
            read -r te me < <(launch --settle 150 -- "$bin/halquorv" "$sample")
            read -r tf mf < <(launch --settle 150 -- "$bin/bench_minimal_qt")
        fi
        times+=("$(ratio "$te" "$tf")") mems+=("$(ratio "$me" "$mf")")
        tf_all+=("$tf") te_all+=("$te") mf_all+=("$mf") me_all+=("$me")
    done
    ms() { printf '%s\n' "$@" | median | awk '{ printf "%.1f", $1 / 1000 }'; }
    verdict "editor start-up to its window mapped / floor" "$(printf '%s\n' "${times[@]}" | median)" 1.1 "x" \
        "$(ms "${te_all[@]}") / $(ms "${tf_all[@]}") ms; pair ratios $(quartiles "${times[@]}")${cpus:+; on CPUs $cpus}"
    verdict "editor peak RSS, one document / floor" "$(printf '%s\n' "${mems[@]}" | median)" 1.1 "x" \
        "$(printf '%s\n' "${me_all[@]}" | median) / $(printf '%s\n' "${mf_all[@]}" | median) KiB"

    files=()
    for ((i = 0; i < 50; i++)); do cp "$sample" "$work/q$i.bin"; files+=("$work/q$i.bin"); done
    per=()
    for ((r = 0; r < 3; r++)); do
        read -r _ m1 < <(launch -- "$bin/halquorv" "${files[0]}")
        read -r _ m50 < <(launch -- "$bin/halquorv" "${files[@]}")
        per+=($(((m50 - m1) / 49)))
    done
    verdict "editor memory per further document (50 open)" "$(printf '%s\n' "${per[@]}" | median)" 400 " KiB"

    # Idle: context switches of all the editor's threads in three samples of
    # 5 s each, with ten watched documents, once it has settled.
    read -r _ _ s1 s2 s3 < <(launch --settle 2000 --idle 5 --samples 3 -- "$bin/halquorv" "${files[@]:0:10}")
    verdict "idle wake-ups in 5 s, 10 watched documents" "$(printf '%s\n' "$s1" "$s2" "$s3" | median)" 0 "" \
        "median of $s1, $s2, $s3"

    # Idle with unsaved work: ten modified documents whose recovery journals
    # are on disk, the editor started as its main() does, in process.
    if [ -x "$bin/bench_documents" ]; then
        read -r _ value _ note < <(QT_QPA_PLATFORM=xcb "${pin[@]}" "$bin/bench_documents" idle 2> /dev/null) || value=
        if [ -n "$value" ]; then
            verdict "idle wake-ups in 10 s, 10 modified documents" "$value" 0 "" "$note"
        else
            verdict "idle wake-ups in 10 s, 10 modified documents" failed 0 "" "bench_documents idle failed"
        fi
    fi

    # Another program replaces the open file; the time until the X server
    # reports damage to the editor's window, after a quiet window each time.
    if [ -x "$bin/bench_reload_probe" ]; then
        cp "$sample" "$work/watched.bin"
        cp "$sample" "$work/same.bin"
        "$bin/halquorv-cli" set "$sample" 0 --name Replaced --output "$work/replaced.bin" > /dev/null
        runtime=$(mktemp -d "$runtime_base/runtime.XXXXXX")
        read -r -a shown < <(XDG_RUNTIME_DIR=$runtime "${pin[@]}" "$bin/bench_reload_probe" --file "$work/watched.bin" \
            --with "$work/replaced.bin" --with "$work/same.bin" --times 20 -- "$bin/halquorv" "$work/watched.bin")
        rm -rf "$runtime"
        if ((${#shown[@]} > 0)); then
            verdict "file replaced on disk to the window's damage" \
                "$(printf '%s\n' "${shown[@]}" | median | awk '{ printf "%.0f", $1 / 1000 }')" 150 " ms" \
                "median of ${#shown[@]}: $(printf '%s\n' "${shown[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "%.0f-%.0f ms", a[1] / 1000, a[NR] / 1000 }')"
        else
            verdict "file replaced on disk to the window's damage" failed 150 " ms" "bench_reload_probe failed"
        fi
    else
        echo "(the reaction to a change on disk skipped: needs build/bin/bench_reload_probe, which needs libxdamage-dev)"
    fi
else
    echo "(editor figures skipped: needs build/bin/halquorv, bench_minimal_qt, bench_window_probe and Xvfb)"
fi

# 3. The document's history and the watching of its file, in process.
if [ -x "$bin/bench_documents" ]; then
    while read -r name value _ note; do
        case $name in
        undo_ms) verdict "10,000 applies then 10,000 undos" "$value" 50 " ms" "$note" ;;
        undo_ratio) verdict "10,000 undos / 10,000 applies" "$value" 2 "x" "$note" ;;
        history_kib) verdict "history of 10,000 steps" "$value" 4096 " KiB" ;;
        undo_two_windows_ms) verdict "the same, one document in two windows" "$value" 100 " ms" "$note" ;;
        open_per_file_ratio) verdict "200 files opened, per file / 50 files'" "$value" 1.2 "x" "$note" ;;
        reload_ms) verdict "external rename to reloaded table" "$value" 500 " ms" "$note" ;;
        esac
    done < <(DBUS_SESSION_BUS_ADDRESS=disabled: "$bin/bench_documents" 2> /dev/null)
fi

# 4. In process: each core operation against its floor (bench/bench_core.cpp)
# in three processes, the repetitions of all figures interleaved in random
# order; a figure's time is its fastest repetition (noise only adds time), and
# the ratio judged is the median of the three processes' ratios. Files go to a
# memory file system, so that the figure is the program's, not the disk's flush.
core_figures=(Load SaveAtomically ExportCsv ImportCsv ListLines Compare/equal Compare/moved Compare/deleted)
core_figure() { # name: its label and its budget, tab-separated
    case $1 in
    Load) printf '%s\t%s\n' "load a file / read its 7000 bytes" 5 ;;
    SaveAtomically) printf '%s\t%s\n' "save it atomically / write, fsync, rename" 4 ;;
    ExportCsv) printf '%s\t%s\n' "export to CSV / write, fsync, rename the CSV" 6 ;;
    ImportCsv) printf '%s\t%s\n' "import from CSV / read the CSV" 25 ;;
    ListLines) printf '%s\t%s\n' "the 40 list lines / copy 40 lines" 20 ;;
    Compare/equal) printf '%s\t%s\n' "compare, equal / all records with all" 2 ;;
    Compare/moved) printf '%s\t%s\n' "compare, all moved / all records with all" 4 ;;
    Compare/deleted) printf '%s\t%s\n' "compare, all deleted / all records with all" 5 ;;
    esac
}
core() { # bench_core options...: "process name fastest-ns" lines
    for process in 1 2 3; do
        "$bin/bench_core" --benchmark_min_time=0.03 --benchmark_repetitions=10 \
            --benchmark_enable_random_interleaving=true --benchmark_format=csv "$@" 2> /dev/null |
            awk -F, -v p="$process" 'NR > 1 && $1 !~ /_(mean|median|stddev|cv)"$/ {
                name = $1; gsub(/"/, "", name)
                if (!(name in fastest) || $3 + 0 < fastest[name]) fastest[name] = $3 + 0
            } END { for (name in fastest) print p, name, fastest[name] }'
    done
}
figure_of() { # name file: the median over the processes of the figure's time and of its ratio
    awk -v n="$1" '$2 == n { t[$1] = $3 } $2 == n "_floor" { f[$1] = $3 }
        END { for (p in t) print t[p], f[p], t[p] / f[p] }' "$2" |
        sort -k3,3n | awk '{ a[NR] = $0 } END { print a[int((NR + 1) / 2)] }'
}
if [ -x "$bin/bench_core" ]; then
    HALQUORV_BENCH_DIR=/dev/shm core > "$work/core.txt"
    for name in "${core_figures[@]}"; do
        IFS=$'\t' read -r label budget < <(core_figure "$name")
        read -r real floor value < <(figure_of "$name" "$work/core.txt")
        verdict "$label" "$(printf '%.2f' "$value")" "$budget" "x" \
            "$(awk -v a="$real" -v b="$floor" 'BEGIN { printf "%.1f / %.1f us", a / 1000, b / 1000 }')"
    done
    # A journal is written on a thread of its own: its budget is the time
    # itself, with its floor beside it.
    read -r real floor value < <(figure_of JournalWrite "$work/core.txt")
    verdict "one recovery journal written" "$(awk -v a="$real" 'BEGIN { printf "%.3f", a / 1e6 }')" 2 " ms" \
        "$(awk -v a="$real" -v b="$floor" -v r="$value" 'BEGIN { printf "%.1f / %.1f us (%.2fx) write, fsync, rename", a / 1000, b / 1000, r }')"
    core --benchmark_filter='^(SaveAtomically|JournalWrite)' > "$work/disk.txt"
    read -r real floor _ < <(figure_of SaveAtomically "$work/disk.txt")
    read -r jreal jfloor _ < <(figure_of JournalWrite "$work/disk.txt")
    echo "(for reference, on $(df --output=fstype /tmp | tail -n 1) with the flush to disk: an atomic save" \
        "$(awk -v a="$real" -v b="$floor" 'BEGIN { printf "%.0f us, its floor %.0f us", a / 1000, b / 1000 }');" \
        "a journal $(awk -v a="$jreal" -v b="$jfloor" 'BEGIN { printf "%.0f us, its floor %.0f us", a / 1000, b / 1000 }'))"
fi

if $markdown; then
    printf '\n| measure | value | budget | | measured |\n|---|---|---|---|---|\n'
else
    printf '\n%-48s %9s %9s  %-4s  %s\n' "measure" "value" "budget" "" "measured: program / floor"
fi
printf '%s\n' "${results[@]}"
! printf '%s\n' "${results[@]}" | grep -q ' over '
