#!/usr/bin/env bash
# The bash completion of quibro-book against the tool itself, in a folder with two books, a text
# file and a folder. Usage: completion_test.sh COMPLETION TOOL_DIR
set -euo pipefail
completion=$1
PATH=$2:$PATH
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
touch Casa.pab LAVORO.PAB note.txt
mkdir schede
source "$completion"

failed=0
# Each case: the line typed up to the cursor, then the offers, sorted.
while IFS='|' read -r line expected; do
    COMP_LINE=$line COMP_POINT=${#line}
    # As in an interactive shell, where a completion runs without -e.
    set +e
    _quibro_book quibro-book
    set -e
    found=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    if [ "$found" != "$expected" ]; then
        echo "FAIL: '$line' offers '$found', not '$expected'" >&2
        failed=1
    fi
done <<'CASES'
quibro-book |create dump duplicates export import list merge sync
quibro-book ex|export
quibro-book -|--cafile --format --help --password-stdin --server-password-file --trash --user --version
quibro-book dump |Casa.pab LAVORO.PAB
quibro-book dump C|Casa.pab
quibro-book dump --|--password-stdin --trash
quibro-book dump Casa.pab --trash |empty hide show
quibro-book export Casa.pab --trash |hide show
quibro-book export Casa.pab --trash=s|show
quibro-book export Casa.pab --format |exchange vcard vcard3
quibro-book import Casa.pab --format=|csv exchange vcard
quibro-book --format v|vcard vcard3
quibro-book import Casa.pab --format csv |Casa.pab LAVORO.PAB note.txt schede
quibro-book --trash show dump |Casa.pab LAVORO.PAB
quibro-book --trash |empty hide show
quibro-book dump --password-stdin --trash=e|empty
quibro-book --trash=show dump Casa.pab |
quibro-book export Casa.pab |Casa.pab LAVORO.PAB note.txt schede
quibro-book sync Casa.pab |schede
quibro-book sync |Casa.pab LAVORO.PAB
quibro-book sync Casa.pab s|schede
quibro-book sync Casa.pab https://h.example/ --|--cafile --password-stdin --server-password-file --user
quibro-book sync Casa.pab https://h.example/ --user |
quibro-book sync Casa.pab https://h.example/ --cafile n|note.txt
quibro-book sync Casa.pab --server-password-file=n|note.txt
quibro-book export --password-stdin Casa.pab n|note.txt
quibro-book dump -- -|
quibro-book list -|
quibro-book create |
quibro-book duplicates |Casa.pab LAVORO.PAB
quibro-book duplicates Casa.pab --trash |hide show
quibro-book merge |Casa.pab LAVORO.PAB
quibro-book merge Casa.pab 3 |
quibro-book merge Casa.pab --|--password-stdin
CASES
exit $failed
