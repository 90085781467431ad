#!/usr/bin/env bash
# Grabs the Engine Builder's five sheets, its three engine DB project windows, the limits window, the
# Meta Tags window, an engine learned from its submit page (enginebuilder-learn-*.png) and the
# single-site check into docs/enginebuilder-<what>.png, as a window manager frames them: the real
# windows on a virtual X display (Xvfb) with openbox. Run by hand after changing one of these windows;
# needs a build (./lodestar test).
#   docs/enginebuilder-screenshots.sh [BUILD_DIR]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
display=:${SCREENSHOT_DISPLAY:-57}

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$wm" "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox"; fi
DISPLAY=$display QT_QPA_PLATFORM=xcb LODESTAR_SCREENSHOT_DIR="$repo/docs" \
    "$build/tests/gui/test_gui_builderscreenshots" >/dev/null
DISPLAY=$display QT_QPA_PLATFORM=xcb LODESTAR_SCREENSHOT_DIR="$repo/docs" \
    "$build/tests/gui/test_gui_learnscreenshots" >/dev/null
ls "$repo"/docs/enginebuilder-*.png
