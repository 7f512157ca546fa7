#!/usr/bin/env bash
# Configures and builds Corvane into build/ (programs land in build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# CORVANE_BUILD_TARGETS (space-separated) builds only those targets.
# shellcheck disable=SC2086
cmake --build build -j"$(nproc)" ${CORVANE_BUILD_TARGETS:+--target $CORVANE_BUILD_TARGETS}
