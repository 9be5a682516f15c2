#!/usr/bin/env bash
# Installs what is missing, builds both programs and prints how each compares with a minimal
# reference program: the Linux/X11 program natively, then the Windows program under Wine (the
# run says which of its two builds it played and why), and where the Linux program is also a
# native Wayland client (built on FLTK 1.4), that client on headless mutter and kwin_wayland at
# scales 1 and 2 (bench/wayland_bench.cpp, which takes only --runs of the options below).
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
# Of the two Windows builds, the one this machine can play (the 32-bit one where 32-bit programs
# run, else the 64-bit one under wine64), each against the reference of its own build.
"$driver" --wine build/windows/Zelkoria.exe build/windows64/Zelkoria.exe \
  --wine-reference build/windows/bench/win32_reference.exe \
  build/windows64/bench/win32_reference.exe "$@"

# The native Wayland client, where FLTK has a Wayland backend.
if grep -qs '^#define FLTK_USE_WAYLAND 1' /usr/include/FL/fl_config.h; then
  wl=build/linux/tests/wayland
  runs=$(printf '%s\n' "$@" | awk 'p { print; exit } $0 == "--runs" { p = 1 }')
  for compositor in mutter kwin; do
    for scale in 1 2; do
      echo
      "$wl/wayland_bench" --game build/linux/zelkoria --reference "$wl/wayland_reference" \
        --observer "$wl/wayland_observer" --input "$wl/wayland_input_driver" \
        --output-scale "$wl/wayland_output_scale" --compositor "$compositor" --scale "$scale" \
        ${runs:+--runs "$runs"}
    done
  done
fi
