#!/usr/bin/env bash
# Every whole-process figure and its ratio, from one command, on an X server of its own.
# Usage: bench/cold.sh [BUILD_DIR]   (built by ./test.sh or ./run.sh; root drops the page cache)
set -euo pipefail
build=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}
exec xvfb-run -a -s '-screen 0 1280x800x24' "$build/bench/bench_cold"
