#!/usr/bin/env bash
# packaging/build-deb.sh [OUTDIR]: builds the Debian packages halquorv-cli and
# halquorv with dpkg-buildpackage from a scratch copy of the source tree (the
# tree itself stays as it is), puts them in OUTDIR (default build-deb/), and
# checks them: lintian reports no error or warning, halquorv-cli depends on
# nothing from Qt, both programs link libstdc++ dynamically and pass
# hardening-check, the version is the project's, and, unpacked into a
# temporary folder, the desktop finds the file type and the menu entry, each
# package has its README, the metainfo names only the editor's programs, and
# the autopkgtest in debian/tests passes on them.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$source/build-deb}" && cd "${1:-$source/build-deb}" && pwd)
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

version=$(sed -n 's/^project(halquorv VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || { echo "build-deb: no project version in CMakeLists.txt" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/halquorv-$version
mkdir "$tree"
# The files git knows of, as they are in the work tree (edits included),
# not the build folders; a tree that is not a git checkout is taken whole.
if git -C "$source" rev-parse --git-dir > /dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -C "$tree" -xf -
else
    tar -C "$source" --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$tree" -xf -
fi

echo "build-deb: dpkg-buildpackage in $tree"
if ! (cd "$tree" && dpkg-buildpackage -us -uc -b -j"$jobs") > "$out/dpkg-buildpackage.log" 2>&1; then
    tail -n 60 "$out/dpkg-buildpackage.log"
    echo "build-deb: dpkg-buildpackage failed (log: $out/dpkg-buildpackage.log)" >&2
    exit 1
fi
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.changes "$out"/*.buildinfo
mv "$scratch"/*.deb "$scratch"/*.changes "$scratch"/*.buildinfo "$out"/
mv "$scratch"/*.ddeb "$out"/ 2> /dev/null || true
arch=$(dpkg --print-architecture)
cli=$out/halquorv-cli_${version}_$arch.deb
editor=$out/halquorv_${version}_$arch.deb
ls "$cli" "$editor" > /dev/null

status=0
fail() { echo "build-deb: FAIL: $*" >&2; status=1; }

# lintian: no error and no warning; informational tags are listed.
lintian --display-info "$cli" "$editor" > "$out/lintian.log" 2>&1 || true
cat "$out/lintian.log"
if grep -q -E '^[EW]: ' "$out/lintian.log"; then fail "lintian reports errors or warnings"; fi

# halquorv-cli pulls in nothing from Qt.
if dpkg-deb -I "$cli" | grep -i -E 'qt6|libqt'; then fail "halquorv-cli depends on Qt"; fi
# Both programs link the C++ runtime dynamically, so that its security fixes
# reach them, and the package depends on it.
[[ "$(dpkg-deb -f "$cli" Depends)" == *libstdc++6* ]] || fail "halquorv-cli does not depend on libstdc++6"
for deb in "$cli" "$editor"; do
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$(basename "$deb") is not version $version"
done

root=$scratch/root
for deb in "$cli" "$editor"; do dpkg-deb -x "$deb" "$root"; done
# Control-flow integrity is the CET marking (IBT, SHSTK) that the linker
# gives a program only when every object in it has it. Debian 12's C start
# files (crt1.o) have not, so no program linked there has it, /usr/bin/ls
# neither: the check is skipped where crt1.o lacks it. Our own code is
# compiled with -fcf-protection all the same (debian/rules).
skip=()
crt1=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/crt1.o
readelf -n "$crt1" 2> /dev/null | grep -q 'IBT, SHSTK' || skip=(--nocfprotection)
hardening-check "${skip[@]}" "$root/usr/bin/halquorv-cli" "$root/usr/bin/halquorv" || fail "hardening-check"
for program in halquorv-cli halquorv; do
    readelf -d "$root/usr/bin/$program" | grep -q 'NEEDED.*\[libstdc++\.so' ||
        fail "$program does not link libstdc++ dynamically (readelf -d)"
done
sh "$source/packaging/check-desktop-integration.sh" "$root" || fail "desktop integration"

# Each package has the README among its documents.
for package in halquorv halquorv-cli; do
    ls "$root/usr/share/doc/$package/" | grep -q '^README' || fail "no README in /usr/share/doc/$package"
done
# The metainfo of the editor's package names only programs of that package.
listing=$(dpkg-deb -c "$editor")
for binary in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$root/usr/share/metainfo/org.halquorv.Halquorv.metainfo.xml"); do
    grep -q " \./usr/bin/$binary\$" <<< "$listing" || fail "the metainfo names $binary, which is not in $(basename "$editor")"
done

# The autopkgtest (debian/tests) on the packages unpacked here, as the
# autopkgtest program runs it on installed ones (which needs a testbed):
# its programs from the packages, its standard error empty.
PATH=$root/usr/bin:$PATH command -v halquorv-cli | grep -qx "$root/usr/bin/halquorv-cli" || fail "PATH"
for test in $(sed -n 's/^Tests: *//p' "$source/debian/tests/control"); do
    mkdir "$scratch/$test"
    if AUTOPKGTEST_TMP=$scratch/$test HALQUORV_ROOT=$root PATH=$root/usr/bin:$PATH \
        "$source/debian/tests/$test" > "$out/autopkgtest-$test.log" 2> "$out/autopkgtest-$test.err"; then
        [ ! -s "$out/autopkgtest-$test.err" ] || { cat "$out/autopkgtest-$test.err"; fail "autopkgtest $test wrote on standard error"; }
        echo "build-deb: autopkgtest $test passed"
    else
        cat "$out/autopkgtest-$test.log" "$out/autopkgtest-$test.err"
        fail "autopkgtest $test"
    fi
done

[ $status -eq 0 ] && echo "build-deb: ok: $(basename "$cli") $(basename "$editor") in $out"
exit $status
