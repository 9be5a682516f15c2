#!/usr/bin/env bash
# Installs what is missing, builds both programs and the packages, and runs every test: the
# core's unit tests, the assets and Windows resources checks, the end-to-end tests of both
# programs (the Windows one under Wine), each under its own private Xvfb, the Wayland tests under
# headless compositors, and the packages' checks (the .deb installed into a clean Debian root of
# this machine's release, played and purged); last, that every path the README and docs/ name
# exists and that every C++ file is as clang-format makes it.
#   scripts/test.sh             all of it
#   scripts/test.sh --programs  only both programs' builds and their tests (unit, assets, Windows
#                               resources, e2e on Xvfb and under Wine, Wayland): what CI runs
#                               again on a clean root of the other Debian release
set -euo pipefail
cd "$(dirname "$0")/.."
programs_only=0
case "${1:-}" in
  "") ;;
  --programs) programs_only=1 ;;
  *) echo "usage: scripts/test.sh [--programs]" >&2; exit 2 ;;
esac
echo "[ test ] Debian $(cat /etc/debian_version) ($(. /etc/os-release && echo "$VERSION_CODENAME"))"
scripts/install-deps.sh --test

scripts/build-all.sh
if [ "$programs_only" -eq 1 ]; then
  ctest --preset linux -j2 -LE package
else
  scripts/package.sh
  ctest --preset linux -j2
fi
# Which Windows build and Wine the Wine tests played, and why, and how many GoogleTest cases each
# end-to-end run passed and skipped (CTest keeps passing tests' output here).
log=build/linux/Testing/Temporary/LastTest.log
grep -h '^\[ e2e \] \(playing\|wine-\|i3lock\|lock \)' "$log" || true
awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 ~ /^e2e_/ ? $3 : "" }
     /^\[  PASSED  \] [0-9]+ tests?\./ { passed[name] = $4 }
     /^\[  SKIPPED \] [0-9]+ tests?,/ { skipped[name] = $4 }
     END { for (n in passed) if (n != "") printf "[ test ] %s: %d passed, %d skipped\n", n, passed[n], skipped[n] }' \
  "$log" | sort
[ "$programs_only" -eq 1 ] && exit 0

# The Linux program and its tests again, under AddressSanitizer and UndefinedBehaviorSanitizer
# (the Wine run has nothing of ours to instrument).
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j2 -L 'unit|e2e' -LE wine

scripts/check-docs.sh
scripts/check-format.sh
