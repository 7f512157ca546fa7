#!/usr/bin/env bash
# Renders the result windows (customer management mode, query pane, export
# dialog) to docs/screenshots/results-*.png under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target results_screenshots
mkdir -p docs/screenshots
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x800x24" build/bin/results_screenshots docs/screenshots
