#!/bin/sh
# On a real X server: the editor started with a file has the X11 window class
# halquorv (WM_CLASS, which the menu entry's StartupWMClass names), and Alt+O
# then I store IgnoreCase=0 under [Options] at once.
# Usage: x11_ignorecase_test.sh EDITOR SAMPLE.bin
set -eu
editor=$1
sample=$2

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
# The English title and accelerators, whatever the user's language.
export LC_ALL=C
unset LANGUAGE
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$sample" "$work/q.bin"

"$editor" "$work/q.bin" &
editor_pid=$!
await xdotool search --onlyvisible --name "Quorvald Editor - q.bin" >"$work/window"
window=$(head -n 1 "$work/window")
# WM_CLASS, instance and class, exactly (docks compare it case by case).
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "halquorv", "halquorv"' ] || { echo "the window's $class" >&2; exit 1; }
# No window manager: give the window the keyboard directly.
xdotool windowfocus --sync "$window"
[ ! -e "$HALQUORV_SETTINGS" ] || { echo "start-up wrote the settings" >&2; exit 1; }

xdotool key alt+o
xdotool key i
await grep -q '^IgnoreCase=0' "$HALQUORV_SETTINGS"
expected=$(printf '[Options]\nIgnoreCase=0')
[ "$(cat "$HALQUORV_SETTINGS")" = "$expected" ] || { cat "$HALQUORV_SETTINGS" >&2; exit 1; }
