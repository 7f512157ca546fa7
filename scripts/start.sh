#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop program corvane.
# Arguments go to corvane (for example --data DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The two programs only: the tests and benchmarks are for scripts/test.sh.
CORVANE_BUILD_TARGETS="corvane corvane-cli" scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "start: there is no display here, so the desktop window cannot open." >&2
    echo "The command-line program does the same work: build/bin/corvane-cli --help" >&2
    exit 1
fi
exec build/bin/corvane "$@"
