#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in the current directory,
# which is where its books are.
set -euo pipefail
quibro_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$quibro_root/scripts/deps.sh"
quibro_install_missing
quibro_build "$quibro_root/build"
exec "$quibro_root/build/src/app/quibro-rubrica" "$@"
