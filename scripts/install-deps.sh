#!/usr/bin/env bash
# Installs the Debian packages the project needs; packages already present are left alone.
# Runs as root (or through sudo).
#   scripts/install-deps.sh            what building and running the Linux game needs, nothing more
#   scripts/install-deps.sh --package  also what scripts/package.sh needs: the i686 MinGW-w64
#                                      cross compiler, python3 for the zip, and dpkg-dev and file
#                                      for the .deb's flags and computed dependencies
#   scripts/install-deps.sh --test     also the tests', benchmarks' and packages' needs: GoogleTest,
#                                      Xvfb, openbox and fluxbox (a manager that lets other clients
#                                      resize a fixed-size window), both MinGW-w64 cross compilers
#                                      and Wine (32- and 64-bit), libpng for the icon generator, and
#                                      Debian's packaging and checking tools, and the Wayland
#                                      tests' compositors (mutter, kwin_wayland, Xwayland) with
#                                      what their observer and input clients build from
set -euo pipefail

want_package=0 want_test=0
case "${1:-}" in
  "") ;;
  --package) want_package=1 ;;
  --test) want_package=1 want_test=1 ;;
  *) echo "usage: scripts/install-deps.sh [--package | --test]" >&2; exit 2 ;;
esac

run_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# FLTK 1.4 where the release has it (Debian 13): built with its Wayland backend, it makes the game
# a native Wayland client in a Wayland session, with what that backend draws and decorates with.
# Elsewhere FLTK 1.3, and the game is an X11 client everywhere.
fltk=(libfltk1.3-dev)
apt-cache show --no-all-versions libfltk1.3-dev >/dev/null 2>&1 || run_root apt-get update -q
if apt-cache show --no-all-versions libfltk1.4-dev >/dev/null 2>&1; then
  fltk=(libfltk1.4-dev libwayland-dev wayland-protocols libxkbcommon-dev libdecor-0-dev
        libdbus-1-dev libpango1.0-dev libcairo2-dev)
fi
packages=(
  cmake ninja-build g++ pkg-config
  "${fltk[@]}" libgif-dev libx11-dev libx11-xcb-dev libxext-dev libxft-dev libfontconfig1-dev
  libxrender-dev libxcursor-dev libxfixes-dev libxinerama-dev libxss-dev libxrandr-dev
  libxcb-sync-dev libsystemd-dev
  fonts-ipafont-gothic
)
packages_i386=()
if [ "$want_package" -eq 1 ]; then
  # The 32-bit Windows program and its zip; dpkg-buildflags, and dpkg-shlibdeps and file for
  # CPack's computed dependencies.
  packages+=(g++-mingw-w64-i686 binutils-mingw-w64-i686 python3 dpkg-dev file)
fi
if [ "$want_test" -eq 1 ]; then
  packages+=(
    libgtest-dev googletest libxtst-dev
    xvfb openbox fluxbox x11-utils x11-xserver-utils xauth
    # A screen locker of the kind that covers the screen and grabs pointer and keyboard.
    i3lock
    # A screen locker that grabs the pointer and keyboard before it shows anything.
    xsecurelock
    # A screen locker of the GTK kind (pointer and keyboard grabbed together, all or nothing),
    # run as an ordinary user on its own session bus; its command client asks it to lock.
    mate-screensaver dbus-daemon
    # GNOME Shell as an X11 session's window manager and locker, and its org.gnome.ScreenSaver
    # service (gjs), locking when the desktop asks over D-Bus.
    gnome-shell gjs
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
    python3-pefile
    # The desktop icons' generator (assets/) and the tests' screenshots (tests/desktop), and the
    # package checks' tools: Debian's checkers, man, and debootstrap for the clean root the .deb
    # is installed into.
    libpng-dev
    lintian desktop-file-utils appstream man-db debootstrap
    # The tree's formatting check (scripts/check-format.sh).
    clang-format
    wine wine64
    # What Wine loads to clip the cursor (XInput2 above all); Wine does not pull these in.
    libxi6 libxext6 libxrender1 libxrandr2 libxcursor1 libxinerama1 libxfixes3 libxcomposite1
    libxxf86vm1 libfreetype6 libfontconfig1
    # The Wayland tests (tests/wayland/): GNOME's and Plasma's compositors headless with Xwayland,
    # a private session bus, and the client library, protocols and GIO their helpers build on.
    mutter kwin-wayland xwayland dbus-daemon
    libwayland-dev wayland-protocols plasma-wayland-protocols libglib2.0-dev
  )
  # Wine's 32-bit half and the same X libraries for it. They install on a machine whose kernel
  # cannot run them; the Wine tests then play the 64-bit build instead.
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
