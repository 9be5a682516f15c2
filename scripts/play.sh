#!/usr/bin/env bash
# Installs what is missing, builds the Linux/X11 program and runs it on the current X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target zelkoria
exec build/linux/zelkoria
