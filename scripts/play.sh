#!/usr/bin/env bash
# Installs what the game needs, builds the Linux/X11 program (no tests) and runs it on the
# current X display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset linux -DZELKORIA_TESTS=OFF >/dev/null
cmake --build --preset linux --target zelkoria
exec build/linux/zelkoria
