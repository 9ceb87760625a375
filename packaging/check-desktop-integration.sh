#!/bin/sh
# packaging/check-desktop-integration.sh ROOT: checks the editor's desktop
# files installed under ROOT/usr (by cmake --install or from the packages):
# the menu entry and the metainfo validate, both have German names and
# summaries, the editor's German translation is where it looks for it, the
# entry names the editor's X11 window class, and with ROOT's files in front
# of the system's, a file named QUORVALD.BIN (or quorvald.bin) is of the type
# application/x-halvex-quorvald, whose default application is the menu entry
# org.halquorv.Halquorv.desktop, and the type has its icon. The databases are
# built in ROOT and the lookups see only ROOT, /usr/share and an empty
# temporary home, so nothing of the system or the user is read or written.
set -eu
root=$(cd "$1" && pwd)
share=$root/usr/share
type=application/x-halvex-quorvald
entry=org.halquorv.Halquorv.desktop
status=0
fail() { echo "desktop integration: $*" >&2; status=1; }

for f in "applications/$entry" metainfo/org.halquorv.Halquorv.metainfo.xml mime/packages/halquorv.xml \
         icons/hicolor/scalable/apps/halquorv.svg icons/hicolor/scalable/mimetypes/application-x-halvex-quorvald.svg \
         doc/halquorv/examples/quorvald.bin halquorv/translations/halquorv_de.qm; do
    [ -f "$share/$f" ] || fail "missing: usr/share/$f"
done
[ $status -eq 0 ] || exit 1

desktop-file-validate "$share/applications/$entry" || fail "desktop-file-validate"
# Docks on X11 match the editor's windows (WM_CLASS halquorv) to the entry.
grep -qx 'StartupWMClass=halquorv' "$share/applications/$entry" || fail "no StartupWMClass=halquorv in $entry"
for key in 'Name\[de\]' 'GenericName\[de\]' 'Comment\[de\]'; do
    grep -q "^$key=." "$share/applications/$entry" || fail "no $key in $entry"
done
for element in name summary p; do
    grep -q "<$element xml:lang=\"de\">" "$share/metainfo/org.halquorv.Halquorv.metainfo.xml" ||
        fail "no German $element in the metainfo"
done
# --pedantic prints one note on the id's capital letter (see the README).
appstreamcli validate --no-net --pedantic "$share/metainfo/org.halquorv.Halquorv.metainfo.xml" ||
    fail "appstreamcli validate"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/data" "$work/config" "$work/files"
# (update-mime-database notes that ROOT is not on the search path: shown
# only when it fails.)
update-mime-database "$share/mime" > "$work/update.log" 2>&1 || { cat "$work/update.log"; exit 1; }
update-desktop-database "$share/applications"
cp "$share/doc/halquorv/examples/quorvald.bin" "$work/files/QUORVALD.BIN"
cp "$share/doc/halquorv/examples/quorvald.bin" "$work/files/quorvald.bin"
cp "$share/doc/halquorv/examples/quorvald.bin" "$work/files/other.bin"

# No desktop environment, so xdg-mime uses the shared-mime-info database
# (through mimetype) and the desktop entries' MIME cache.
lookup() {
    env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$share:/usr/share" \
        XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config" xdg-mime query "$@"
}
for name in QUORVALD.BIN quorvald.bin; do
    found=$(lookup filetype "$work/files/$name")
    [ "$found" = "$type" ] || fail "$name is of the type '$found', not $type"
done
found=$(lookup filetype "$work/files/other.bin")
[ "$found" != "$type" ] || fail "other.bin is of the type $type too"
found=$(lookup default "$type")
[ "$found" = "$entry" ] || fail "the default application of $type is '$found', not $entry"
exit $status
