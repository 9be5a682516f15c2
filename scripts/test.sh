#!/usr/bin/env bash
# Installs what is missing, builds both programs and the packages, and runs every test: the
# core's unit tests, the assets and Windows resources checks, the end-to-end tests of both
# programs (the Windows one under Wine), each under its own private Xvfb, and the packages'
# checks (the .deb installed into a clean Debian root, played and purged); last, that every path
# the README and docs/ name exists and that every C++ file is as clang-format makes it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

scripts/build-all.sh
scripts/package.sh
ctest --preset linux -j2
# Which Windows build the Wine tests played, and why (CTest keeps passing tests' output here).
grep -h '^\[ e2e \] \(playing\|i3lock\|lock \)' build/linux/Testing/Temporary/LastTest.log || true

# The Linux program and its tests again, under AddressSanitizer and UndefinedBehaviorSanitizer
# (the Wine run has nothing of ours to instrument).
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j2 -L 'unit|e2e' -LE wine

scripts/check-docs.sh
scripts/check-format.sh
