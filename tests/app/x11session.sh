# Sourced by the X11 test scripts: a work folder and an Xvfb of their own,
# removed and stopped on exit (with the editor the script started as
# $editor_pid), await, and the environment that keeps the editor away from
# the user's settings, runtime and state folders and in English.

work=$(mktemp -d)
xvfb_pid=
editor_pid=
cleanup() {
    [ -z "$editor_pid" ] || kill "$editor_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until the command succeeds, at most about ten seconds.
await() {
    tries=0
    until "$@"; do
        tries=$((tries + 1))
        [ "$tries" -lt 200 ] || { echo "gave up waiting for: $*" >&2; return 1; }
        sleep 0.05
    done
}

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
await test -s "$work/display"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb
export HALQUORV_SETTINGS="$work/halquorv.ini"
export XDG_RUNTIME_DIR="$work/run"
export XDG_STATE_HOME="$work/state"
export ASAN_OPTIONS=detect_leaks=0
# The English titles and accelerators, whatever the user's language.
export LC_ALL=C
unset LANGUAGE
mkdir -m 700 "$XDG_RUNTIME_DIR"
