#!/bin/sh
# On a real X server: the editor started with a file has the X11 window class
# halquorv (WM_CLASS, which the menu entry's StartupWMClass names), and Alt+O
# then I store IgnoreCase=0 under [Options] at once.
# Usage: x11_ignorecase_test.sh EDITOR SAMPLE.bin
set -eu
editor=$1
sample=$2

. "$(dirname "$0")/x11session.sh"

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
