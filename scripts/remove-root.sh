# Sourced by the scripts that make throwaway Debian roots (scripts/debian-root.sh,
# tests/packages/deb_in_clean_root.sh).
# remove_root DIR: removes a root made there, unmounting what was mounted in it first; never
# deletes through a mount point that is still there.
remove_root() {
  local dir=$1 mounts
  mapfile -t mounts < <(awk -v d="$dir" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/self/mounts | sort -r)
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" || true; done
  if awk -v d="$dir" '$2 == d || index($2, d "/") == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
    echo "left $dir in place: something is still mounted in it" >&2
    return 1
  fi
  rm -rf --one-file-system "$dir"
}
