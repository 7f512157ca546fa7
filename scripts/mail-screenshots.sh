#!/usr/bin/env bash
# Renders the mail windows (template dialog, send window, settings window) to
# docs/screenshots/mail-*.png under Xvfb. No session bus: no keyring is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target mail_screenshots
mkdir -p docs/screenshots
export QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/corvane-bus
exec xvfb-run -a -s "-screen 0 1280x800x24" build/bin/mail_screenshots docs/screenshots
