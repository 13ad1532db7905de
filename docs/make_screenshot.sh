#!/usr/bin/env bash
# Makes docs/screenshot.png: the real program on a virtual X server with the tests' book of
# sample contacts, its table filled and the chooser in front of it.
# Usage: docs/make_screenshot.sh PROGRAM   (needs xvfb-run, xdotool and ImageMagick)
set -euo pipefail
if [ -z "${QUIBRO_SCREENSHOT_DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1280x800x24' env QUIBRO_SCREENSHOT_DISPLAY=1 "$0" "$@"
fi
program=$(realpath "$1")
docs=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$docs/../tests/e2e/program_run.sh"
# More books for the chooser to list.
books=$(mktemp -d)
for book in Amici Famiglia Lavoro Palestra; do cp "$docs/../tests/data/e2e/Amici.pab" "$books/$book.pab"; done
export QT_QPA_PLATFORM=xcb
start_program "$program" "$books"/*.pab
rm -rf "$books"

geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form2$' | head -n 1)
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quibro - rubrica$' | head -n 1)

# "Apri rubrica", then a row, then "Apre un file agenda" brings the chooser back.
geometry "$dialog"
xdotool mousemove $((X + 196 + 76)) $((Y + 16 + 20)) click 1
timeout 20 xdotool search --sync --name '^Quibro rubrica - Amici.pab$' >/dev/null
geometry "$main"
xdotool mousemove $((X + 300)) $((Y + 25 + 20 + 3 * 26 + 13)) click 1
xdotool mousemove $((X + 20)) $((Y + 25 + 4 * 38 + 19)) click 1
timeout 20 xdotool search --sync --onlyvisible --name '^Form2$' >/dev/null
xdotool windowmove "$main" 24 24 windowmove "$dialog" 470 120 mousemove 1279 799
sleep 0.5

# The marquee scrolls: of a few shots, the one with the most of its text in view.
best=0
for i in $(seq 15); do
    import -window root "shot$i.png"
    white=$(convert "shot$i.png" -crop 500x21+$((24 + 430))+26 +repage -fill black +opaque white -format '%[fx:int(mean*100000)]' info:)
    if [ "$white" -gt "$best" ]; then
        best=$white
        cp "shot$i.png" best.png
    fi
    sleep 0.2
done

# The two windows on a quiet background, each with a soft shadow.
convert best.png -crop 967x410+24+24 +repage main.png
convert best.png -crop 595x433+470+120 +repage chooser.png
convert -size 1090x578 xc:'#e4e9ef' \
    \( main.png -background '#0008' -shadow 50x5+3+3 \) -geometry +16+16 -composite \
    main.png -geometry +24+24 -composite \
    \( chooser.png -background '#0008' -shadow 50x5+3+3 \) -geometry +462+112 -composite \
    chooser.png -geometry +470+120 -composite \
    -depth 8 -strip -define png:compression-level=9 "$docs/screenshot.png"
identify "$docs/screenshot.png"
