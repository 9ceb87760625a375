#!/bin/sh
# install_test.sh BUILD SOURCE VERSION: installs the build into a temporary
# root and runs the installed programs; then checks the desktop integration
# of the installed files.
set -eu
build=$1
source=$2
version=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr > /dev/null
usr=$root/usr

[ "$("$usr/bin/halquorv-cli" --version)" = "halquorv-cli $version" ]
# Without any display: the version comes before Qt starts.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/halquorv" --version)" = "halquorv $version" ]
for page in halquorv halquorv-cli; do
    head -n 1 "$usr/share/man/man1/$page.1" | grep -q -F "\"halquorv $version\""
done
# The example is what samples/make_sample makes, the tracked sample.
cmp "$usr/share/doc/halquorv/examples/quorvald.bin" "$source/samples/quorvald.bin"
"$usr/bin/halquorv-cli" list "$usr/share/doc/halquorv/examples/quorvald.bin" | head -n 1 | grep -q '^00\. + '
test -f "$usr/share/bash-completion/completions/halquorv-cli"

sh "$source/packaging/check-desktop-integration.sh" "$root"
