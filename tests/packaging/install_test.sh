#!/bin/sh
# Installs the build into a temporary root and runs the installed tool.
set -eu
build=$1
sample=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr > /dev/null
"$root/usr/bin/halquorv-cli" --version
"$root/usr/bin/halquorv-cli" list "$sample" | head -n 1 | grep -q '^00\. + '
"$root/usr/bin/halquorv-cli" list "$sample" | tail -n 1 | grep -q '^39\. - Unused$'
for f in share/applications/halquorv.desktop share/metainfo/org.halquorv.Halquorv.metainfo.xml \
         share/man/man1/halquorv.1.gz share/man/man1/halquorv-cli.1.gz \
         share/bash-completion/completions/halquorv-cli share/doc/halquorv/copyright \
         share/icons/hicolor/scalable/apps/halquorv.svg; do
    test -f "$root/usr/$f" || { echo "missing: $f"; exit 1; }
done
