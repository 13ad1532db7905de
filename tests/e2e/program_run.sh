# Sourced by the scripts that drive the real program: it runs in a directory of its own, which
# goes away with the script, and the script can wait for it to end.

program_pid=
program_dir=

# start_program PROGRAM BOOK...: copies the books into a new directory, makes it the current
# one and starts the program there, with the environment of the caller.
start_program() {
    local program=$1
    shift
    program_dir=$(mktemp -d)
    trap stop_program EXIT
    cp "$@" "$program_dir/"
    cd "$program_dir"
    "$program" &
    program_pid=$!
}

stop_program() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$program_dir" ] && rm -rf "$program_dir"
}

# expect_exit_0 WHAT: the program ends after WHAT, with exit code 0; the minute it gets is only
# a guard against a hang.
expect_exit_0() {
    for _ in $(seq 600); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        echo "the program did not end when $1" >&2
        return 1
    fi
    local status=0
    wait "$program_pid" || status=$?
    program_pid=
    echo "exit code: $status"
    [ "$status" -eq 0 ]
}
