// The icon's pixel art, read once for every generator: a 16x16 text bitmap ('#' black stroke,
// '.' transparent) with each pixel doubled into the 32x32 picture every icon is made from.
#pragma once

#include <array>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace icon_art {

constexpr int kSource = 16;
constexpr int kSize = 32;

using Bitmap = std::array<std::array<bool, kSize>, kSize>;  // true = black stroke

inline bool Read(const char* path, Bitmap& out, const char* tool) {
  auto fail = [&](const std::string& what) {
    std::cerr << tool << ": " << what << '\n';
    return false;
  };
  std::ifstream in(path);
  if (!in) return fail(std::string("cannot open ") + path);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() != kSource || line.find_first_not_of("#.") != std::string::npos)
      return fail(std::string(path) + ": every row must be 16 of '#' or '.'");
    rows.push_back(line);
  }
  if (rows.size() != kSource) return fail(std::string(path) + ": expected 16 rows");
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) out[y][x] = rows[y / 2][x / 2] == '#';
  return true;
}

}  // namespace icon_art
