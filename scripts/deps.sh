# Sourced by run.sh and test.sh: installs with apt-get only the Debian packages that are missing.
quibro_packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libgl-dev libfontconfig-dev
    libgtest-dev libgmock-dev nlohmann-json3-dev libsecret-1-dev gnome-keyring
    libcurl4-openssl-dev libxml2-dev
    xvfb xauth xdotool imagemagick fonts-dejavu-core
    dbus-daemon at-spi2-core python3-pyatspi
    desktop-file-utils appstream dpkg-dev file lintian man-db shared-mime-info
    qt6-translations-l10n
    clang libclang-rt-14-dev clang-format util-linux
    python3 python3-vobject khard radicale vdirsyncer xandikos openssl
    python3-gi gir1.2-ebookcontacts-1.2 libkf5contacts-dev qtbase5-dev
)

quibro_install_missing() {
    local missing=() p
    for p in "${quibro_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# quibro_build DIR [cmake options...]
quibro_build() {
    local dir=$1
    shift
    cmake -S "$quibro_root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
