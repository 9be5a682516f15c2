#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run, test and benchmark both programs.
# Idempotent: packages already present are left alone. Runs as root (or through sudo).
#   scripts/install-deps.sh          build and run the Linux program
#   scripts/install-deps.sh --test   also the Windows cross toolchain, Wine and the test tools
set -euo pipefail

want_test=0
[ "${1:-}" = "--test" ] && want_test=1

run_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(
  cmake ninja-build g++ pkg-config
  libfltk1.3-dev libgif-dev libx11-dev libxext-dev libxft-dev libfontconfig1-dev libxtst-dev
  fonts-ipafont-gothic
)
packages_i386=()
if [ "$want_test" -eq 1 ]; then
  packages+=(
    libgtest-dev googletest
    xvfb openbox x11-utils xauth
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    python3 python3-pefile
    wine
  )
  # Wine's 32-bit half, with the X extension libraries it needs to clip the cursor (XInput2 above all).
  packages_i386=(
    wine32:i386 libxi6:i386 libxext6:i386 libxrender1:i386 libxrandr2:i386 libxcursor1:i386
    libxinerama1:i386 libxfixes3:i386 libxcomposite1:i386 libxxf86vm1:i386 libfreetype6:i386
    libfontconfig1:i386
  )
fi

missing=()
for p in "${packages[@]}" "${packages_i386[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

if [ "${#packages_i386[@]}" -gt 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  run_root dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
run_root apt-get update -q
run_root apt-get install -y -q --no-install-recommends "${missing[@]}"
