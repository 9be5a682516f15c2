#!/usr/bin/env bash
# Builds what players install: the Debian package of the Linux program (CPack, with Debian's
# hardening flags and computed dependencies) and the Windows download (a reproducible .zip of
# the 32-bit Zelkoria.exe the Wine tests play, with a read-me). Installs what is missing for
# that first (and no more: the tests' packages are test.sh's).
# Its last two lines are the paths of the .deb and the .zip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package

cmake --preset windows >/dev/null
cmake --build --preset windows --target windows_zip

# Every hardening feature (bind-now included), as a Debian package build would ask for it.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake --preset deb \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset deb
rm -rf build/deb/packages
if ! cpack --preset deb >build/deb/cpack.log 2>&1; then
  cat build/deb/cpack.log >&2
  exit 1
fi

deb=(build/deb/packages/*.deb)
zip=(build/windows/packages/*.zip)
if [ "${#deb[@]}" -ne 1 ] || [ "${#zip[@]}" -ne 1 ] || [ ! -f "${deb[0]}" ] || [ ! -f "${zip[0]}" ]; then
  echo "package.sh: expected one .deb and one .zip, found: ${deb[*]} ${zip[*]}" >&2
  exit 1
fi
echo "$PWD/${deb[0]}"
echo "$PWD/${zip[0]}"
