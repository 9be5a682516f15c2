// Turns the editable dragon text picture into the GIF the game shows, or checks a GIF.
//   make_dragon_gif <dragon.txt> <dragon.gif>
//   make_dragon_gif --check <dragon.gif>
// The text file is a palette (one "<char> <rrggbb>" line per colour, '.' first: it becomes
// index 0, the transparent black the window is painted with) followed by the picture rows.
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene.h"

namespace {

// The game lays the picture out against these facts, so nothing may be drawn outside them.
constexpr const zelkoria::scene::PictureFacts& kFacts = zelkoria::scene::kDragon;
// Screen and image size, plus the inclusive column and row bounds that every pixel other than
// index 0 must lie within, all taken from the scene's picture facts so the tool and the game
// agree.
constexpr int kWidth = kFacts.width;
constexpr int kHeight = kFacts.height;
constexpr int kMinX = kFacts.firstDrawnColumn, kMaxX = kFacts.lastDrawnColumn;
constexpr int kMinY = kFacts.firstDrawnRow, kMaxY = kFacts.lastDrawnRow;
// The global colour table is always written with all 256 entries, and the check demands exactly
// that count; entries past the file's palette stay black.
constexpr int kColours = 256;
const std::string kSize = std::to_string(kWidth) + "x" + std::to_string(kHeight);

// Colours are numbered in the order the palette lines appear, and each pixel is an index into
// them.
struct Picture {
  std::array<GifColorType, kColours> colours{};  // unused entries stay black
  std::vector<GifPixelType> pixels;              // kWidth * kHeight indices, row by row
};

// All four bounds are inclusive, so a pixel exactly on kMinX or kMaxY is still drawable.
bool InDrawableArea(int x, int y) { return x >= kMinX && x <= kMaxX && y >= kMinY && y <= kMaxY; }

// Reads the two hex digits at s[at] and s[at + 1], either case, and gives nullopt on any other
// character; for example "0A" gives 10 and "ff" gives 255. The caller has already checked the line
// is long enough.
std::optional<int> HexByte(const std::string& s, size_t at) {
  int v = 0;
  for (size_t i = at; i < at + 2; ++i) {
    const char c = s[i];
    v *= 16;
    if (c >= '0' && c <= '9')
      v += c - '0';
    else if (c >= 'a' && c <= 'f')
      v += c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v += c - 'A' + 10;
    else
      return std::nullopt;
  }
  return v;
}

// Prints the message and returns false, so a reader can end with `return Fail(...)`.
bool Fail(const std::string& what) {
  std::cerr << "make_dragon_gif: " << what << '\n';
  return false;
}

bool ReadPicture(const char* path, Picture& pic) {
  std::ifstream in(path);
  if (!in) return Fail(std::string("cannot open ") + path);
  // Maps each byte value to its palette index, with -1 for a character the palette never defined.
  std::array<int, 256> indexOf;
  indexOf.fill(-1);
  int colourCount = 0;
  std::vector<std::string> rows;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = std::string(path) + ":" + std::to_string(lineNo) + ": ";
    // Blank lines may separate palette lines, but once a picture row has been read any blank line
    // is rejected.
    if (line.empty()) {
      if (!rows.empty()) return Fail(where + "blank line inside the picture");
      continue;
    }
    // A line counts as a palette entry only before the first picture row and only if it has the
    // form "c rrggbb": eight characters with a space second.
    const bool paletteLine = rows.empty() && line.size() == 8 && line[1] == ' ';
    if (paletteLine) {
      const auto ch = static_cast<unsigned char>(line[0]);
      auto r = HexByte(line, 2), g = HexByte(line, 4), b = HexByte(line, 6);
      if (!r || !g || !b) return Fail(where + "bad colour");
      if (indexOf[ch] >= 0) return Fail(where + "colour character used twice");
      // Tested before the entry is added, so index 255 is still accepted and only a 257th colour
      // fails.
      if (colourCount == kColours) return Fail(where + "more than 256 colours");
      // Index 0 is what the GIF marks transparent, so the first palette entry must be '.' with
      // every channel zero.
      if (colourCount == 0 && (ch != '.' || *r || *g || *b))
        return Fail(where + "the first colour must be '.' = 000000 (transparent)");
      indexOf[ch] = colourCount;
      pic.colours[colourCount++] = GifColorType{
          static_cast<GifByteType>(*r), static_cast<GifByteType>(*g), static_cast<GifByteType>(*b)};
      continue;
    }
    // Each row must be exactly kWidth characters; the row count is only checked after the whole
    // file has been read.
    if (line.size() != kWidth)
      return Fail(where + "row is not " + std::to_string(kWidth) + " characters");
    rows.push_back(line);
  }
  if (colourCount == 0) return Fail("no palette");
  if (rows.size() != kHeight)
    return Fail("expected " + std::to_string(kHeight) + " rows, got " +
                std::to_string(rows.size()));
  pic.pixels.clear();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int idx = indexOf[static_cast<unsigned char>(rows[y][x])];
      if (idx < 0)
        return Fail("row " + std::to_string(y) + ": character '" + rows[y][x] +
                    "' is not in the palette");
      // Transparent pixels may fill the whole canvas; only pixels with an index other than 0 must
      // stay inside the drawable area.
      if (idx != 0 && !InDrawableArea(x, y))
        return Fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                    ") lies outside the drawable area");
      pic.pixels.push_back(static_cast<GifPixelType>(idx));
    }
  }
  return true;
}

// Writes one GIF89a file: the screen descriptor with the 256-entry global table, one graphics
// control extension, one full-screen non-interlaced image with no local table, then the rows. The
// `ok` chain stops at the first failed step, but the file is always closed.
bool WriteGif(const char* path, Picture& pic) {
  int err = 0;
  GifFileType* gif = EGifOpenFileName(path, false, &err);
  if (!gif) return Fail(std::string("cannot create ") + path + ": " + GifErrorString(err));
  EGifSetGifVersion(gif, true);  // the transparency extension needs GIF89a
  ColorMapObject* map = GifMakeMapObject(kColours, pic.colours.data());
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
  gcb.UserInputFlag = false;
  gcb.DelayTime = 0;
  // Palette index 0 becomes the transparent colour, matching the '.' entry the reader requires
  // first.
  gcb.TransparentColor = 0;
  GifByteType ext[4];
  const size_t extLen = EGifGCBToExtension(&gcb, ext);
  bool ok =
      map && EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map) == GIF_OK &&
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLen), ext) == GIF_OK &&
      EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr) == GIF_OK;
  // Each row is written from its own slice of the pixel vector, which starts at offset y * kWidth.
  for (int y = 0; ok && y < kHeight; ++y)
    ok = EGifPutLine(gif, &pic.pixels[y * kWidth], kWidth) == GIF_OK;
  if (!ok) Fail(std::string("writing ") + path + ": " + GifErrorString(gif->Error));
  GifFreeMapObject(map);
  // A failed close also counts as a failure, so main deletes the partial output.
  if (EGifCloseFile(gif, &err) != GIF_OK) {
    Fail(std::string("closing ") + path + ": " + GifErrorString(err));
    ok = false;
  }
  return ok;
}

// Rough colour families, so the check notices if a material loses its colour in an edit.
enum Family { kWing, kBody, kMane, kTendril, kRed, kFamilies };
// Names and minimum pixel counts are indexed by Family, in enum order.
constexpr const char* kFamilyNames[kFamilies] = {"purple/blue wing", "pale grey body",
                                                 "pale yellow-green mane", "golden-brown tendril",
                                                 "red eye/blood"};
constexpr int kFamilyMinimum[kFamilies] = {1500, 1500, 600, 60, 20};

// Converts the colour to HSV, with hue in degrees and saturation and value from 0 to 1, then takes
// the first rule that matches. For example (128, 64, 192) gives v 0.753, s 0.667 and hue 60 *
// ((0.502 - 0.251) / 0.502 + 4) = 270, so it counts as wing. Pale grey is tested first, so bright
// low-saturation colours never fall into another family.
std::optional<Family> FamilyOf(const GifColorType& c) {
  const double r = c.Red / 255.0, g = c.Green / 255.0, b = c.Blue / 255.0;
  const double v = std::max({r, g, b}), mn = std::min({r, g, b}), d = v - mn;
  const double s = v > 0 ? d / v : 0;
  double h = 0;
  if (d > 0) {
    if (v == r)
      h = 60 * std::fmod((g - b) / d + 6, 6.0);
    else if (v == g)
      h = 60 * ((b - r) / d + 2);
    else
      h = 60 * ((r - g) / d + 4);
  }
  if (s <= 0.12 && v >= 0.6) return kBody;
  if (h >= 200 && h <= 300 && s >= 0.35 && v >= 0.25) return kWing;
  if (h >= 60 && h <= 100 && s >= 0.2 && s <= 0.65 && v >= 0.7) return kMane;
  if (h >= 25 && h <= 50 && s >= 0.45 && v >= 0.35 && v <= 0.9) return kTendril;
  if ((h <= 15 || h >= 345) && s >= 0.6 && v >= 0.45) return kRed;
  return std::nullopt;
}

// Gathers every problem rather than stopping at the first, and returns early only when the GIF
// cannot be opened or decoded at all.
int Check(const char* path) {
  int problems = 0;
  auto problem = [&](const std::string& what) {
    std::cerr << path << ": " << what << '\n';
    ++problems;
  };
  char sig[6] = {};
  // If the file cannot be read, the buffer stays zeroed and so fails the signature test.
  std::ifstream(path, std::ios::binary).read(sig, sizeof sig);
  if (std::string(sig, 6) != "GIF89a") problem("not a GIF89a file");

  int err = 0;
  GifFileType* gif = DGifOpenFileName(path, &err);
  if (!gif) {
    std::cerr << path << ": " << GifErrorString(err) << '\n';
    return 1;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    std::cerr << path << ": " << GifErrorString(gif->Error) << '\n';
    DGifCloseFile(gif, &err);
    return 1;
  }
  const ColorMapObject* map = gif->SColorMap;
  if (gif->SWidth != kWidth || gif->SHeight != kHeight) problem("screen is not " + kSize);
  if (!map || map->ColorCount != kColours)
    problem("global colour table does not have 256 entries");
  else if (map->Colors[0].Red || map->Colors[0].Green || map->Colors[0].Blue)
    problem("colour 0 is not black");
  if (gif->ImageCount != 1) problem("expected exactly one image");
  GraphicsControlBlock gcb{};
  if (gif->ImageCount < 1 || DGifSavedExtensionToGCB(gif, 0, &gcb) != GIF_OK ||
      gcb.TransparentColor != 0)
    problem("colour 0 is not marked transparent");
  // Pixel checks run only when there is an image and a 256-entry global table to interpret it.
  if (gif->ImageCount >= 1 && map && map->ColorCount == kColours) {
    const SavedImage& img = gif->SavedImages[0];
    const GifImageDesc& d = img.ImageDesc;
    if (d.Interlace) problem("image is interlaced");
    if (d.Left != 0 || d.Top != 0 || d.Width != kWidth || d.Height != kHeight)
      problem("image does not cover the whole " + kSize + " screen");
    else {
      // A local colour table takes precedence over the global one when the image carries one.
      const ColorMapObject* colours = d.ColorMap ? d.ColorMap : map;
      std::array<int, kFamilies> seen{};
      int outside = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const int idx = img.RasterBits[y * kWidth + x];
          if (idx == 0) continue;
          if (!InDrawableArea(x, y)) ++outside;
          // Indices beyond the table's size are not assigned to any family.
          if (idx < colours->ColorCount)
            if (auto f = FamilyOf(colours->Colors[idx])) ++seen[*f];
        }
      if (outside)
        problem(std::to_string(outside) + " drawn pixels outside columns " + std::to_string(kMinX) +
                ".." + std::to_string(kMaxX) + ", rows " + std::to_string(kMinY) + ".." +
                std::to_string(kMaxY));
      for (int f = 0; f < kFamilies; ++f)
        if (seen[f] < kFamilyMinimum[f])
          problem(std::string("too few ") + kFamilyNames[f] +
                  " pixels: " + std::to_string(seen[f]));
    }
  }
  DGifCloseFile(gif, &err);
  if (problems == 0) std::cout << path << ": ok\n";
  return problems ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Check mode needs exactly "--check <gif>"; any other argument count is a usage error with
  // status 2.
  if (argc == 3 && std::string(argv[1]) == "--check") return Check(argv[2]);
  if (argc != 3) {
    std::cerr << "usage: make_dragon_gif <dragon.txt> <dragon.gif>\n"
                 "       make_dragon_gif --check <dragon.gif>\n";
    return 2;
  }
  Picture pic;
  if (!ReadPicture(argv[1], pic)) return 1;
  if (!WriteGif(argv[2], pic)) {
    // Removes the partly written GIF so a failed run leaves no output behind.
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
