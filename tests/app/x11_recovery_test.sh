#!/bin/sh
# The real editor on a real X server: a change applied to a file is in its
# recovery journal a moment later; the editor killed with SIGKILL, the CLI
# neither reads nor touches the journal; the next start asks, Recover (by the
# keyboard) brings the change back, modified, and Save writes it and removes
# the journal.
# Usage: x11_recovery_test.sh EDITOR CLI SAMPLE.bin
set -eu
editor=$1
cli=$2
sample=$3

. "$(dirname "$0")/x11session.sh"

fail() { echo "$*" >&2; exit 1; }

# The window whose whole name matches the regular expression $1, focused.
focus_window() {
    await xdotool search --onlyvisible --name "^$1\$" >"$work/window"
    window=$(head -n 1 "$work/window")
    # No window manager: give the window the keyboard directly.
    xdotool windowfocus --sync "$window"
}

journals() { find "$XDG_STATE_HOME/halquorv/recovery" -name '*.journal' -size +0 | grep -q .; }
no_journals() { ! journals; }
first_line_is() { [ "$("$cli" list "$work/q.bin" | head -n 1)" = "$1" ]; }

cp "$sample" "$work/q.bin"
first=$("$cli" list "$work/q.bin" | head -n 1)
flag=$(echo "$first" | cut -c 5)

# Slot 0 renamed in the form and applied: Tab to the name, then to Apply Changes.
"$editor" "$work/q.bin" &
editor_pid=$!
focus_window "Halvex \\(DOS\\) Quorvald Editor - q\\.bin"
xdotool key Tab ctrl+a
xdotool type "Kept Name"
xdotool key Tab Tab Tab space
await journals
kill -KILL "$editor_pid"
wait "$editor_pid" || true
editor_pid=
cmp -s "$sample" "$work/q.bin" || fail "the file changed before it was saved"

# The CLI knows nothing of journals: it reads the file and leaves the folder alone.
ls -l --time-style=full-iso "$XDG_STATE_HOME/halquorv/recovery" >"$work/before"
"$cli" list "$work/q.bin" >"$work/listed" 2>"$work/cli.err"
[ "$(head -n 1 "$work/listed")" = "$first" ] || fail "the CLI listed $(head -n 1 "$work/listed")"
[ ! -s "$work/cli.err" ] || fail "the CLI said: $(cat "$work/cli.err")"
ls -l --time-style=full-iso "$XDG_STATE_HOME/halquorv/recovery" >"$work/after"
cmp -s "$work/before" "$work/after" || fail "the CLI touched the recovery folder"

# The next start asks; Later is the default button, Recover two to its left.
"$editor" &
editor_pid=$!
focus_window "Halquorv Windows Application"
xdotool key shift+Tab shift+Tab space
focus_window "Halvex \\(DOS\\) Quorvald Editor - q\\.bin\\*"
first_line_is "$first" || fail "the recovery wrote the file"
xdotool key ctrl+s
await first_line_is "00. $flag Kept Name"
await no_journals
await xdotool search --onlyvisible --name "^Halvex \\(DOS\\) Quorvald Editor - q\\.bin\$"
