#!/usr/bin/env bash
# The real program as a screen reader sees it, through AT-SPI. Run inside xvfb-run and
# dbus-run-session, so that the session bus and the accessibility bus are the test's own and
# end with it.
# Usage: accessibility_test.sh PROGRAM BOOK CHECKER ROWS SURNAME
set -euo pipefail
program=$1
book=$2
checker=$3
shift 3

dir=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
cp "$book" "$dir/"
cd "$dir"

# The accessibility bus is the one the test's session bus starts, never the desktop's.
unset AT_SPI_BUS_ADDRESS
QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!

# Debian's own Python, where python3-pyatspi is installed. It ends by pressing the exit button.
timeout 60 /usr/bin/python3 "$checker" "$(basename "$book")" "$@"

for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the program did not end when its exit button was pressed through AT-SPI" >&2
    exit 1
fi
status=0
wait "$pid" || status=$?
pid=
echo "exit code: $status"
[ "$status" -eq 0 ]
