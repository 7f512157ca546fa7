#!/usr/bin/env bash
# Builds the programs and saves screenshots of the desktop window (a demo
# data folder with the practice site) into docs/screenshots/, under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target corvane corvane-cli
exec sh tests/app/e2e/under-xvfb.sh screenshots.py build/bin docs/screenshots
