#!/usr/bin/env bash
# Makes packaging/linux/screenshot.png, the picture of Form1 at the top of the README: the Linux
# program on a private Xvfb with openbox, its framed window taken once the scene is painted
# (tests/desktop/form1_screenshot.cpp). Run after a change the player would see, then commit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

cmake --preset linux >/dev/null
cmake --build --preset linux --target zelkoria form1_screenshot
build/linux/tests/desktop/form1_screenshot --game build/linux/zelkoria \
  --output packaging/linux/screenshot.png
