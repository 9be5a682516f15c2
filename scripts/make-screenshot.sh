#!/usr/bin/env bash
# Makes packaging/linux/screenshot.png, the picture the AppStream metainfo points software centres
# at: the built Linux program on a private Xvfb with openbox, its framed window cut out of the
# screen. Run after a change the player would see (scripts/build-all.sh first), then commit.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game=$root/build/linux/zelkoria
[ -x "$game" ] || { echo "make-screenshot: build $game first (scripts/build-all.sh)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Xvfb keeps its screen in an XWD file under -fbdir, which is read below.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -dpi 96 -nolisten tcp -nocursor -fbdir "$work" >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1
"$game" >"$work/game.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do xwininfo -name Zelkoria >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2  # the first paint: fonts and the dragon

info=$(xwininfo -name Zelkoria)
x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
width=$(sed -n 's/.*Width: *//p' <<<"$info")
height=$(sed -n 's/.*Height: *//p' <<<"$info")
id=$(sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
# left, right, top, bottom of openbox's frame
IFS=', ' read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')

python3 - "$work/Xvfb_screen0" "$root/packaging/linux/screenshot.png" \
  "$((x - left))" "$((y - top))" "$((width + left + right))" "$((height + top + bottom))" <<'PY'
import struct, sys, zlib
source, target = sys.argv[1], sys.argv[2]
x, y, w, h = (int(v) for v in sys.argv[3:7])
data = open(source, "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, byte_order, bits, bytes_per_line, ncolors = header[0], header[7], header[11], header[12], header[19]
assert bits == 32, "expected 32 bits a pixel"
pixels = header_size + ncolors * 12
rows = []
for row in range(y, y + h):
    line = bytearray(b"\0")  # filter: none
    at = pixels + row * bytes_per_line + x * 4
    for column in range(w):
        p = data[at + 4 * column: at + 4 * column + 4]
        b, g, r = (p[0], p[1], p[2]) if byte_order == 0 else (p[3], p[2], p[1])
        line += bytes((r, g, b))
    rows.append(bytes(line))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(target, "wb").write(png)
print(f"{target}: {w}x{h}")
PY
