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
source "$(dirname "${BASH_SOURCE[0]}")/program_run.sh"

# The accessibility bus is the one the test's session bus starts, never the desktop's.
unset AT_SPI_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_program "$program" "$book"

# Debian's own Python, where python3-pyatspi is installed. It ends by pressing the exit button.
timeout 300 /usr/bin/python3 "$checker" "$(basename "$book")" "$@"
expect_exit_0 "its exit button was pressed through AT-SPI"
