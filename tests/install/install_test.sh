#!/bin/sh
# install_test.sh CMAKE CPACK BUILD_DIR
# Installs the build into a scratch root under /usr, checks that the desktop finds every file
# there, then builds the .deb and checks it holds the same files and the libraries it needs.
set -eu
cmake=$1 cpack=$2 build=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$scratch/root "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$scratch/root/usr
desktop=$usr/share/applications/quibro-rubrica.desktop
[ -f "$desktop" ] || fail "no launcher in share/applications"
key() { sed -n "s/^$1=//p" "$desktop"; }

# A clean launcher makes desktop-file-validate print nothing; warnings alone would exit 0.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
# The whole tree: the metainfo file, and the launcher it names.
[ -f "$usr/share/metainfo/it.quibro.rubrica.metainfo.xml" ] || fail "no metainfo in share/metainfo"
appstreamcli validate-tree --no-net "$usr" >"$scratch/appstream" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$scratch/appstream")"

for program in "$(key Exec)" quibro-book; do
    [ -x "$usr/bin/$program" ] || fail "bin/$program is not installed"
done
# Books live in the directory the program starts in: a launcher must leave that to the desktop.
! grep -q '^Path=' "$desktop" || fail "the launcher sets a working directory"

icons=$usr/share/icons/hicolor
icon=$(key Icon)
[ -f "$icons/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 48 256; do
    png=$icons/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "no $size pixel icon"
    # Width and height are the first two big-endian words of the PNG header chunk.
    found=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print ($1*2^24+$2*2^16+$3*2^8+$4) "x" ($5*2^24+$6*2^16+$7*2^8+$8) }')
    [ "$found" = "${size}x$size" ] || fail "$png is $found"
done

# The tree is built already and other tests run beside this one: naming a generator that has no
# pre-install step keeps cpack from building it again.
"$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/deb" -D CPACK_CMAKE_GENERATOR=Ninja \
    >"$scratch/cpack" 2>&1 ||
    fail "cpack: $(cat "$scratch/cpack")"
set -- "$scratch"/deb/quibro-rubrica_*.deb
[ -f "$1" ] || fail "cpack made no quibro-rubrica .deb"
deb=$1

(cd "$scratch/root" && find . -type f | sort) >"$scratch/installed"
dpkg-deb -c "$deb" | awk '/^-/ { print $6 }' | sort >"$scratch/packaged"
cmp -s "$scratch/installed" "$scratch/packaged" ||
    fail "the .deb holds other files than the install: $(diff "$scratch/installed" "$scratch/packaged")"

# libqt6widgets6 shows that dpkg-shlibdeps ran; libqt6svg6 holds the plug-ins that draw the
# pictures, which no library dependency names.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6svg6 libc6; do
    echo "$depends" | tr ',' '\n' | grep -Eq "^ *$package( |$)" || fail "Depends lacks $package: $depends"
done
