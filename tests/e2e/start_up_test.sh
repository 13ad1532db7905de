#!/usr/bin/env bash
# The real program on an X server: started in a directory that holds one book, both windows map
# and draw, and closing the main window ends the program with exit code 0.
# Usage: start_up_test.sh PROGRAM BOOK
set -euo pipefail
program=$1
book=$2
source "$(dirname "${BASH_SOURCE[0]}")/program_run.sh"
start_program "$program" "$book"

# The windows have no frames here (no window manager), so their names alone find them.
# Every wait below is for something to show; its minute is only a guard against a hang.
timeout 60 xdotool search --sync --onlyvisible --name '^Form2$' >/dev/null
main=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quibro - rubrica$' | head -n 1)

# Drawn once the screen holds more than a few colours.
for _ in $(seq 300); do
    import -window root shot.png
    colours=$(identify -format '%k' shot.png)
    [ "$colours" -gt 16 ] && break
    sleep 0.2
done
echo "colours on screen: $colours"
if [ "$colours" -le 16 ]; then
    echo "the screen is nearly blank" >&2
    exit 1
fi

# The marquee: with the dialog moved off the top tool bar, shots of the middle of the paint box
# show more than one colour, and not always the same picture.
dialog=$(xdotool search --onlyvisible --name '^Form2$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool windowmove --sync "$dialog" $((X + WIDTH - 595)) $((Y + 100))
most=1
pictures=0
for i in $(seq 300); do
    import -window root -crop "400x21+$((X + 500))+$((Y + 2))" +repage "marquee$i.png"
    n=$(identify -format '%k' "marquee$i.png")
    [ "$n" -gt "$most" ] && most=$n
    convert "marquee$i.png" rgb:- | md5sum >> marquee.sums
    pictures=$(sort -u marquee.sums | wc -l)
    [ "$most" -gt 1 ] && [ "$pictures" -gt 1 ] && break
    sleep 0.2
done
echo "marquee: up to $most colours, $pictures different pictures"
if [ "$most" -le 1 ] || [ "$pictures" -le 1 ]; then
    echo "the marquee does not scroll into view" >&2
    exit 1
fi

# "Esce dal programma", the last button of the left tool bar.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 20)) $((Y + 25 + 5 * 38 + 19)) click 1

expect_exit_0 "its main window was closed"
