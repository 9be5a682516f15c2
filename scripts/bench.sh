#!/usr/bin/env bash
# Installs what is missing, builds both programs and prints how each compares with a minimal
# reference program: the Linux/X11 program natively, then the Windows program under Wine.
# Each run gets its own private Xvfb + openbox desktop (and a temporary Wine prefix).
#   scripts/bench.sh [driver options]   e.g. --runs 11, or --scale 2 to compare the game at
#                                       192 dpi with itself at 96; they apply to both programs
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

scripts/build-all.sh

driver=build/linux/bench/bench_driver
"$driver" --game build/linux/zelkoria --reference build/linux/bench/x11_reference "$@"
echo
"$driver" --wine --game build/windows/Zelkoria.exe \
  --reference build/windows/bench/win32_reference.exe "$@"
