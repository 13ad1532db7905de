#!/usr/bin/env bash
# The real program on an X server: started in a directory that holds one book, both windows map
# and draw, and closing the main window ends the program with exit code 0.
# Usage: start_up_test.sh PROGRAM BOOK
set -euo pipefail
program=$1
book=$2

dir=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
cp "$book" "$dir/"
cd "$dir"

"$program" &
pid=$!

# The windows have no frames here (no window manager), so their names alone find them.
timeout 20 xdotool search --sync --onlyvisible --name '^Form2$' >/dev/null
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Quibro - rubrica$' | head -n 1)
sleep 1

import -window root shot.png
colours=$(identify -format '%k' shot.png)
echo "colours on screen: $colours"
if [ "$colours" -le 16 ]; then
    echo "the screen is nearly blank" >&2
    exit 1
fi

# "Esce dal programma", the last button of the left tool bar.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 20)) $((Y + 25 + 5 * 38 + 19)) click 1

status=0
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end when its main window was closed" >&2
    exit 1
fi
wait "$pid" || status=$?
pid=
echo "exit code: $status"
[ "$status" -eq 0 ]
