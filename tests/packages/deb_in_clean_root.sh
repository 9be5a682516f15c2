#!/usr/bin/env bash
# A new user's machine, end to end: installs the .deb into a clean Debian root of this machine's
# release (12 or 13) with apt-get (so its dependencies come from Debian's mirror), checks
# `man 6 zelkoria` and the menu's icon, plays the installed game started by its desktop entry's
# Exec line (zelkoria_e2e on its own Xvfb, the game reaching it through X's abstract socket), then
# purges the package and checks that none of its files is left. Needs root and the mirror.
#   deb_in_clean_root.sh <zelkoria.deb> <zelkoria_e2e>
# The machine is not changed: the root is a throwaway copy of a base root kept in /tmp (made once,
# about a minute), and only /proc is mounted into it.
set -euo pipefail
[ $# -eq 2 ] || { sed -n '2,8p' "$0" >&2; exit 2; }
deb=$(realpath -m "$1")
e2e=$(realpath -m "$2")
[ "$(id -u)" -eq 0 ] || { echo "deb_in_clean_root: needs root (debootstrap, chroot)" >&2; exit 1; }
for tool in debootstrap dpkg-deb chroot; do
  command -v "$tool" >/dev/null || { echo "deb_in_clean_root: $tool is missing (scripts/install-deps.sh --test)" >&2; exit 1; }
done

app_id=io.github.zelkoria.Zelkoria
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")  # the release the .deb was built on
base=/tmp/zelkoria-clean-root-$suite     # minbase with man-db, as a desktop user has it
debs=/tmp/zelkoria-clean-root-$suite-debs  # what apt downloaded, kept so later runs skip the download

say() { echo "[ deb ] $*"; }
fail() { echo "[ deb ] FAILED: $*" >&2; exit 1; }
. "$(dirname "$0")/../../scripts/remove-root.sh"
[ -f "$deb" ] || fail "$deb is missing: run scripts/package.sh first"

# One run at a time makes the base root; the others wait for it.
exec 9>"$base.lock"
flock 9
if [ ! -x "$base/bin/bash" ]; then
  say "making the base root $base (once)"
  remove_root "$base.tmp"
  debootstrap --variant=minbase --include=man-db "$suite" "$base.tmp" http://deb.debian.org/debian \
    >"$base.log" 2>&1 || { tail -20 "$base.log" >&2; fail "debootstrap (log: $base.log)"; }
  # The host's suites, updates and security too, in whichever form it keeps them.
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    rm -f "$base.tmp/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/debian.sources "$base.tmp/etc/apt/sources.list.d/"
  elif [ -s /etc/apt/sources.list ]; then
    cp /etc/apt/sources.list "$base.tmp/etc/apt/sources.list"
  fi
  mv "$base.tmp" "$base"
fi
mkdir -p "$debs"
flock -u 9

work=$(mktemp -d /tmp/zelkoria-deb-test.XXXXXX)
root=$work/root
trap 'remove_root "$work"' EXIT
cp -a "$base/." "$root/"
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i HOME=/root LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"; }

say "installing $(basename "$deb") with apt-get"
cp "$debs"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
cp "$deb" "$root/tmp/"
in_root apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get update"; }
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" \
  >>"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log" >&2; fail "apt-get install of the .deb"; }
for downloaded in "$root/var/cache/apt/archives/"*.deb; do  # whole files only: runs may overlap
  [ -f "$downloaded" ] || continue
  name=$(basename "$downloaded")
  [ -e "$debs/$name" ] || { cp "$downloaded" "$debs/.$name.$$" && mv "$debs/.$name.$$" "$debs/$name"; }
done
in_root dpkg-query -W -f='${Status}\n' zelkoria | grep -qx 'install ok installed' || fail "zelkoria is not installed"
in_root dpkg -L zelkoria >"$work/files"

say "the manual page and the menu entry"
in_root env MANWIDTH=80 man -P cat 6 zelkoria >"$work/man.txt" 2>"$work/man.err" || fail "man 6 zelkoria: $(cat "$work/man.err")"
[ -s "$work/man.err" ] && fail "man 6 zelkoria warned: $(cat "$work/man.err")"
grep -q '^ZELKORIA(6)' "$work/man.txt" || fail "man 6 zelkoria shows no ZELKORIA(6) page"
entry=$root/usr/share/applications/$app_id.desktop
[ -f "$entry" ] || fail "no desktop entry $entry"
grep -qx 'Categories=Game;.*' "$entry" || fail "the desktop entry is not in the Games menu"
grep -qx "Icon=$app_id" "$entry" || fail "the desktop entry names another icon"
for size in 16 24 32 48 64 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}x${size} icon"
done
# The Exec line, with any field codes (%f, %U...) taken out as a launcher would.
exec_line=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ *%[a-zA-Z]//g')
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"
say "Exec=$exec_line"

# The harness starts its --game command with its own DISPLAY and ends it by pid: the wrapper
# execs chroot, which execs the game, so the pid is the game's.
cat >"$work/play-installed" <<PLAY
#!/bin/sh
exec chroot "$root" $exec_line "\$@"
PLAY
chmod +x "$work/play-installed"
say "playing the installed game"
"$e2e" --game "$work/play-installed" \
  --gtest_filter='Confinement.PointerCannotLeaveTheClientArea:Scene.EachLabelLineHasCyanText:EmergencyButton.ClickEndsTheGameAtOnceWithoutABox' \
  || fail "the installed game did not play as it should"

say "purging the package"
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q zelkoria >>"$work/apt.log" 2>&1 \
  || { tail -20 "$work/apt.log" >&2; fail "apt-get remove --purge zelkoria"; }
in_root dpkg-query -W -f='${Status}\n' zelkoria 2>/dev/null | grep -q 'ok installed' && fail "zelkoria is still installed"
left=()
while IFS= read -r path; do
  # Directories other packages share (/usr/share/man/man6, the icon theme's) may stay; files may not,
  # nor the directories only this package made.
  case "$path" in
    /usr/share/doc/zelkoria | /usr/share/doc/zelkoria/*) ;;
    *) [ -d "$root$path" ] && continue ;;
  esac
  [ -e "$root$path" ] || [ -L "$root$path" ] && left+=("$path")
done <"$work/files"
[ "${#left[@]}" -eq 0 ] || fail "left after the purge: ${left[*]}"
say "installed, played, purged: nothing left"
