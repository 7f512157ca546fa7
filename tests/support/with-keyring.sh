#!/bin/sh
# Runs a command in a D-Bus session of its own with a fresh, unlocked GNOME
# keyring in a temporary home, so no user's keyring is ever touched.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- sh -c '
    printf corvane | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    "$@"' sh "$@"
