#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with ctest.
set -euo pipefail
quibro_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$quibro_root/tools/deps.sh"
quibro_install_missing
quibro_build "$quibro_root/build"
cd "$quibro_root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
