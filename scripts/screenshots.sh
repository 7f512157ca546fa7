#!/usr/bin/env bash
# Builds the programs and saves screenshots of the desktop window (a demo
# data folder with the practice site) into docs/screenshots/, under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target corvane corvane-cli test_app_options
# The shared database tab, grabbed by its window test once the test server answered.
CORVANE_SCREENSHOT_DIR=docs/screenshots QT_QPA_PLATFORM=offscreen \
    build/bin/test_app_options testConnectionSaysWhetherTheDatabaseAnswers >/dev/null
exec sh tests/app/e2e/under-xvfb.sh screenshots.py build/bin docs/screenshots
