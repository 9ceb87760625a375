#!/bin/sh
# version_test.sh SOURCE VERSION: the package's changelog and the metainfo's
# newest release carry the project's version.
set -eu
source=$1
version=$2
status=0
changelog=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
[ "$changelog" = "$version" ] || { echo "debian/changelog: $changelog, CMakeLists.txt: $version"; status=1; }
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$source/packaging/org.halquorv.Halquorv.metainfo.xml" | head -n 1)
[ "$release" = "$version" ] || { echo "metainfo release: $release, CMakeLists.txt: $version"; status=1; }
exit $status
