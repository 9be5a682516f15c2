#!/usr/bin/env bash
# Builds every program with its tests and benchmarks: both Windows builds first (the 32-bit one
# players get, the 64-bit one for machines that cannot run 32-bit programs), since the Linux
# tree's tests run them under Wine, then the Linux program.
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in windows windows64 linux; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
