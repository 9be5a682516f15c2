#!/usr/bin/env bash
# Rebuilds the committed dragon GIF, window icon and desktop icons from their text sources
# (assets/dragon/dragon.txt, assets/icon/hi_16x16.txt). Run after editing either, then commit.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A throwaway project around assets/, so this never touches anyone's build tree.
mkdir "$work/src"
cat >"$work/src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(zelkoria_assets LANGUAGES CXX)
add_subdirectory("$root/assets" assets)
EOF
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" --target make_dragon_gif make_icon make_theme_icons >/dev/null

tools=$work/build/assets
"$tools/make_dragon_gif" "$root/assets/dragon/dragon.txt" "$root/assets/dragon/dragon.gif"
"$tools/make_icon" "$root/assets/icon/hi_16x16.txt" "$root/assets/icon/zelkoria.ico" "$root/assets/icon/icon_argb.inc"
mkdir -p "$root/assets/icon/hicolor"
rm -f "$root/assets/icon/hicolor/"*
"$tools/make_theme_icons" "$root/assets/icon/hi_16x16.txt" "$root/assets/icon/hicolor"
chmod 644 "$root/assets/dragon/dragon.gif"  # giflib creates files owner-only

"$tools/make_dragon_gif" --check "$root/assets/dragon/dragon.gif"
"$tools/make_icon" --check "$root/assets/icon/zelkoria.ico" "$root/assets/icon/icon_argb.inc"
"$tools/make_theme_icons" --check "$root/assets/icon/hicolor"
