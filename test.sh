#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with ctest.
#   ./test.sh                  the usual build, in build/
#   ./test.sh --sanitize       every test built with AddressSanitizer and UBSan, in build-asan/
#   ./test.sh --fuzz SECONDS   the fuzz targets, each run for SECONDS, in build-fuzz/
set -euo pipefail
quibro_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$quibro_root/scripts/deps.sh"
quibro_install_missing

case "${1:-}" in
"")
    build="$quibro_root/build"
    quibro_build "$build"
    ;;
--sanitize)
    build="$quibro_root/build-asan"
    quibro_build "$build" -DQUIBRO_SANITIZE=ON
    export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
--fuzz)
    exec "$quibro_root/tests/fuzz/run.sh" "${2:?usage: ./test.sh --fuzz SECONDS}"
    ;;
*)
    echo "usage: ./test.sh [--sanitize | --fuzz SECONDS]" >&2
    exit 2
    ;;
esac
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
