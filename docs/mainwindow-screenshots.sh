#!/usr/bin/env bash
# Grabs the main window's four pages, with a small project loaded, into docs/mainwindow-<page>.png.
# Run by hand after changing a page's layout; needs a build (./lodestar test).
#   docs/mainwindow-screenshots.sh [BUILD_DIR]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
LODESTAR_SCREENSHOT_DIR="$repo/docs" QT_QPA_PLATFORM=offscreen "$build/tests/gui/test_gui_screenshots" >/dev/null
ls "$repo"/docs/mainwindow-*.png
