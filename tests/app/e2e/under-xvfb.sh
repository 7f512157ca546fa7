#!/bin/sh
# Runs a dogtail script of this folder against the desktop program under a
# bare X server (Xvfb) and a D-Bus session with the AT-SPI registry.
# Usage: under-xvfb.sh SCRIPT.py BIN_DIR [ARGS...]
set -eu
script=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb dbus-run-session; do
    if ! command -v "$tool" >/dev/null; then
        echo "e2e: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done
if ! /usr/bin/python3 -c 'import dogtail' 2>/dev/null; then
    echo "e2e: python3-dogtail is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

# The X server first: the D-Bus session, and the AT-SPI registry it starts,
# must know the display to send the test's clicks and keys.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
done
DISPLAY=:$(head -n1 "$displayfile")
export DISPLAY
dbus-run-session -- /usr/bin/python3 "$here/$script" "$@"
