#!/bin/sh
# install_test.sh CMAKE CPACK BUILD_DIR HARDENED
# Installs the build into a scratch root under /usr, checks that the desktop finds every file
# there, then builds the .deb and checks it holds the same files, the packages it needs, and that
# lintian finds nothing wrong in it.
set -eu
cmake=$1 cpack=$2 build=$3 hardened=$4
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

# The launcher hands the program the one file the desktop opens with it.
[ "$(key Exec)" = "quibro-rubrica %f" ] || fail "the launcher runs $(key Exec)"
for program in quibro-rubrica quibro-book; do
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

# The MIME type, as the desktop's database builds it from the installed package file: *.pab is
# the type the launcher takes.
mkdir -p "$scratch/mime/packages"
cp "$usr/share/mime/packages/quibro-rubrica.xml" "$scratch/mime/packages/"
update-mime-database "$scratch/mime" >"$scratch/mime.log" 2>&1 || fail "update-mime-database: $(cat "$scratch/mime.log")"
type=$(sed -n 's/^[0-9]*:\(.*\):\*\.pab$/\1/p' "$scratch/mime/globs2")
[ "$type" = application/x-quibro-rubrica ] || fail "*.pab has the type '$type'"
[ "$(key MimeType)" = "$type;" ] || fail "the launcher takes $(key MimeType), not $type"
grep -q '<comment>Rubrica Quibro</comment>' "$scratch/mime/$type.xml" || fail "$type is not called Rubrica Quibro"
# The file manager finds the launcher for the type in the desktop database.
mkdir -p "$scratch/applications"
cp "$desktop" "$scratch/applications/"
update-desktop-database "$scratch/applications"
grep -qx "$type=quibro-rubrica.desktop;" "$scratch/applications/mimeinfo.cache" ||
    fail "the desktop database offers no launcher for $type: $(cat "$scratch/applications/mimeinfo.cache")"

# Manual pages: man renders each without a warning; quibro-book's names every command and option
# of the tool's usage.
for page in quibro-rubrica quibro-book; do
    file=$usr/share/man/man1/$page.1.gz
    [ -f "$file" ] || fail "no manual page $page.1.gz"
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" >"$scratch/$page.txt" 2>"$scratch/$page.warnings" ||
        fail "man $page: $(cat "$scratch/$page.warnings")"
    [ ! -s "$scratch/$page.warnings" ] || fail "man $page: $(cat "$scratch/$page.warnings")"
done
for word in $("$usr/bin/quibro-book" --help | grep -o 'quibro-book [a-z]*\|--[a-z-]*' | sed 's/^quibro-book //' | sort -u); do
    grep -Eq -- "^ *(-[a-zA-Z], )?$word\b" "$scratch/quibro-book.txt" || fail "man quibro-book does not explain $word"
done
[ -f "$usr/share/bash-completion/completions/quibro-book" ] || fail "no bash completion of quibro-book"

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

# libqt6widgets6 shows that dpkg-shlibdeps ran (libcurl4 and libxml2 for the tool's sync with a
# server); libqt6svg6 holds the plug-ins that draw the pictures, qt6-translations-l10n Qt's
# Italian texts, libsecret-1-0 the keyring loaded on first use: no library dependency names those
# three.
has() { dpkg-deb -f "$deb" "$1" | tr ',' '\n' | grep -Eq "^ *$2( |$)" || fail "$1 lacks $2: $(dpkg-deb -f "$deb" "$1")"; }
for package in libqt6widgets6 libcurl4 libxml2 libqt6svg6 qt6-translations-l10n libsecret-1-0 libc6; do
    has Depends "$package"
done
has Recommends xdg-utils

# No error and no warning; of the notes, none about hardening (fortified functions, -z now),
# unless the build leaves the flags out (Debug and sanitizer builds).
lintian --display-info "$deb" >"$scratch/lintian" 2>&1 || fail "lintian: $(cat "$scratch/lintian")"
faults='^(E|W): '
[ "$hardened" = 1 ] && faults="$faults|hardening"
! grep -Eq "$faults" "$scratch/lintian" || fail "lintian: $(cat "$scratch/lintian")"
