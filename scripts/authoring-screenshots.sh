#!/usr/bin/env bash
# Saves screenshots of the engine editor and the engine wizard into
# docs/screenshots/, drawn by a bare X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target authoring_screenshots
mkdir -p docs/screenshots
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1280x800x24" \
    build/bin/authoring_screenshots docs/screenshots
