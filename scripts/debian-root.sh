#!/usr/bin/env bash
# Runs a command on a clean Debian root (debootstrap, minbase) holding a fresh clone of this
# repository's committed tree, as a new contributor's machine of that release would be: how CI,
# and a contributor on one release, try the other. Needs root and Debian's mirror.
#   scripts/debian-root.sh [--suite SUITE] COMMAND...     e.g.
#   scripts/debian-root.sh --suite trixie scripts/test.sh --programs
# The suite is this machine's own release unless --suite names another (trixie is Debian 13,
# bookworm Debian 12). The base root is made once per suite (about a minute) and kept in
# /var/tmp/zelkoria-root-SUITE; each run gets its own copy, removed afterwards. What apt
# downloads is kept beside it, so a later run installs the same packages without fetching them.
# Its X servers share this machine's abstract sockets: run one test run at a time. Exits with
# COMMAND's status.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
if [ "${1:-}" = --suite ]; then suite=${2:?--suite needs a name}; shift 2; fi
[ $# -ge 1 ] || { sed -n '2,12p' "$0" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "debian-root: needs root (debootstrap, chroot)" >&2; exit 2; }

say() { echo "[ root ] $*" >&2; }
base=/var/tmp/zelkoria-root-$suite
archives=/var/tmp/zelkoria-root-$suite-debs

. scripts/remove-root.sh

exec 9>"$base.lock"
flock 9
if [ ! -x "$base/bin/bash" ]; then
  command -v debootstrap >/dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap >/dev/null
  say "making the $suite base root $base (once)"
  remove_root "$base.tmp"
  # This machine's own mirror, for the archive and for security updates.
  sources=/etc/apt/sources.list.d/debian.sources
  archive=$(awk '$1 == "URIs:" && $2 !~ /security/ {print $2; exit}' "$sources" 2>/dev/null || true)
  security=$(awk '$1 == "URIs:" && $2 ~ /security/ {print $2; exit}' "$sources" 2>/dev/null || true)
  archive=${archive:-http://deb.debian.org/debian}
  security=${security:-http://deb.debian.org/debian-security}
  debootstrap --variant=minbase --include=git,ca-certificates "$suite" "$base.tmp" "$archive" \
    >"$base.log" 2>&1 || { tail -20 "$base.log" >&2; say "debootstrap failed (log: $base.log)"; exit 1; }
  { echo "deb $archive $suite main"; echo "deb $archive $suite-updates main"
    echo "deb $security $suite-security main"; } >"$base.tmp/etc/apt/sources.list"
  mv "$base.tmp" "$base"
fi
mkdir -p "$archives/partial"
flock -u 9

work=$(mktemp -d /var/tmp/zelkoria-root-run.XXXXXX)
root=$work/root
trap 'remove_root "$work"' EXIT
cp -a "$base/." "$root/"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount --bind "$archives" "$root/var/cache/apt/archives"
chmod 1777 "$root/tmp"
git clone -q "$PWD" "$root/project"

say "running '$*' on a clean $suite root"
chroot "$root" env -i HOME=/root LANG=C.UTF-8 CI="${CI:-}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'cd /project && exec "$@"' bash "$@"
