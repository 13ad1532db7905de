#!/bin/sh
# Runs a command on a session bus of its own with a GNOME Keyring of its own, unlocked, in a
# temporary home: the tests never see the user's keyring.
set -eu
if [ -z "${QUIBRO_KEYRING_BUS:-}" ]; then
    export QUIBRO_KEYRING_BUS=1
    exec dbus-run-session -- "$0" "$@"
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The login keyring is made and unlocked with the password read from standard input.
printf 'prova' | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
"$@"
