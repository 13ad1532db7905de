#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, libFuzzer) and runs each for SECONDS.
# New inputs gather in build-fuzz/corpus/TARGET; a failing input is written to
# build-fuzz/artifacts/ and can be replayed with: build-fuzz/tests/fuzz/TARGET FILE
set -euo pipefail
seconds=${1:?usage: tests/fuzz/run.sh SECONDS}
quibro_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$quibro_root/scripts/deps.sh"
quibro_install_missing
build="$quibro_root/build-fuzz"
CXX=clang++ quibro_build "$build" -DQUIBRO_FUZZ=ON

# The targets write their books into temporary directories, in memory when it can be had; they
# end without cleaning up, so all of them live in one directory removed at the end.
scratch=${TMPDIR:-/tmp}
[ -w /dev/shm ] && scratch=/dev/shm
TMPDIR=$(mktemp -d -p "$scratch" quibro-fuzz-XXXXXX)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
mkdir -p "$build/artifacts"
failed=()
# target, seed folder, longest input (an open seed of 36 records, an import text of 16 KB, cards or CSV of
# 16 KB, a server's answer of 16 KB)
for run in "open_book_fuzz open 16384" "import_fuzz import 16384" "card_fuzz card 16384" \
    "multistatus_fuzz multistatus 16384"; do
    read -r target seeds max_len <<<"$run"
    mkdir -p "$build/corpus/$target"
    echo "== $target for ${seconds}s"
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$max_len" \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$quibro_root/tests/fuzz/corpus_$seeds" || failed+=("$target")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]} (inputs in $build/artifacts)" >&2
    exit 1
fi
