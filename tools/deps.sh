# Installs, from Debian's repository, the packages of the given groups that
# are missing; does nothing when everything is present. Sourced by run.sh,
# test.sh and fuzz.sh.

# build: the two programs (debian/control's Build-Depends but the tests'),
# Qt's translation tools among them (qt_add_translations is in
# qt6-tools-dev, lupdate and lrelease in qt6-l10n-tools); run: what the
# editor needs to show its texts as laid out, and Qt's own texts in the
# user's language; test: the tests, the benchmarks, the fuzzers, the package
# checks, and the SVG plugin with which gui/res/tools/rendericons.cpp draws
# the icons.
HALQUORV_PACKAGES_build="g++ make cmake pkgconf qt6-base-dev qt6-tools-dev qt6-l10n-tools libcli11-dev nlohmann-json3-dev libx11-dev"
HALQUORV_PACKAGES_run="fonts-liberation qt6-translations-l10n"
HALQUORV_PACKAGES_test="libgtest-dev libbenchmark-dev libxdamage-dev libqt6svg6 xvfb xauth fonts-liberation qt6-translations-l10n poppler-utils xdotool xclip x11-utils clang clang-tidy libclang-rt-14-dev man-db jq desktop-file-utils appstream bash-completion git shared-mime-info xdg-utils libfile-mimeinfo-perl debhelper dpkg-dev fakeroot lintian devscripts"

halquorv_install_missing() {
    local group missing=() pkg
    for group in "$@"; do
        local list="HALQUORV_PACKAGES_${group}"
        for pkg in ${!list}; do
            dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
        done
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}
