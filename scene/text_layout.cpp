// Line breaking by width, phrase by phrase where the captions pad their phrases with
// ideographic spaces.
#include "scene/text_layout.h"

#include "scene/geometry.h"

namespace zelkoria::scene {

// Printable ASCII (0x20 to 0x7E), half-width katakana (U+FF61 to U+FF9F) and half-width forms
// (U+FFE8 to U+FFEE) measure 6; control characters, DEL and everything else measure 12.
int FixedMeasure(char32_t c) {
  const bool halfWidth =
      (c >= 0x20 && c < 0x7F) || (c >= 0xFF61 && c <= 0xFF9F) || (c >= 0xFFE8 && c <= 0xFFEE);
  return halfWidth ? kFontPixels / 2 : kFontPixels;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte alone sets the sequence length; a continuation byte (0x80 to 0xBF) met as a
    // lead gives 0. The following bytes are taken by their low six bits only.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Only one byte is skipped per replacement, so a cut sequence such as E3 81 at the end yields
    // two U+FFFD: one for E3, then one for the stray 81.
    if (length == 0 || i + length > text.size()) {
      out.push_back(U'\uFFFD');  // stray or truncated byte
      ++i;
      continue;
    }
    // 0x7F >> length keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For example, E3 80 80
    // gives 3, then (3 << 6 | 0) << 6 | 0 = 0x3000, the ideographic space.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// The byte count is chosen by code point range; every value at or above 0x10000 takes the
// four-byte form.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<std::string> BreakLines(std::string_view text, int maxWidth, const Measure& measure,
                                    int maxLines) {
  const std::u32string chars = DecodeUtf8(text);
  // Starting with one empty line gives the first character somewhere to go, so an empty text comes
  // back as a single empty string.
  std::vector<std::u32string> lines(1);
  int width = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == U'\n') {
      lines.emplace_back();
      width = 0;
      continue;
    }
    const int w = measure(c);
    // A break needs a non-empty line, so a character wider than maxWidth still sits alone on a
    // line. With maxWidth 24 and 6-pixel letters, "ABCDE" gives "ABCD" and "E".
    if (width + w > maxWidth && !lines.back().empty()) {
      lines.emplace_back();
      width = 0;
      // Only the ideographic space that causes the break is dropped, together with the run right
      // after it. An ordinary space is carried onto the new line, and spaces that fit stay at the
      // line's end.
      if (c == kIdeographicSpace) {
        while (i + 1 < chars.size() && chars[i + 1] == kIdeographicSpace) ++i;
        continue;
      }
    }
    lines.back() += c;
    width += w;
  }
  // This drops the empty line a final '\n' leaves. Empty lines made by "\n\n" inside the text are
  // kept.
  if (lines.back().empty() && lines.size() > 1) lines.pop_back();
  // maxLines 0 keeps nothing.
  if (maxLines >= 0 && static_cast<int>(lines.size()) > maxLines)
    lines.resize(static_cast<std::size_t>(maxLines));

  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const std::u32string& line : lines) out.push_back(EncodeUtf8(line));
  return out;
}

int LineWidth(std::string_view line, const Measure& measure) {
  int width = 0;
  for (char32_t c : DecodeUtf8(line)) width += measure(c);
  return width;
}

// The line count is rounded down: a 30-pixel-high box keeps 2 lines, and one under 12 pixels keeps
// none.
std::vector<std::string> LabelLines(const SceneObject& label, const Measure& measure) {
  const PixelRect box = BoxPixels(label);
  return BreakLines(label.caption, box.width, measure, box.height / kFontPixels);
}

std::vector<std::string> ButtonCaptionLines(const SceneObject& button, const Measure& measure) {
  const PixelRect box = BoxPixels(button);
  return BreakLines(button.caption, box.width - 2 * kButtonInnerMargin, measure);
}

std::string WrapMessage(std::string_view text, const Measure& measure) {
  const std::vector<std::string> lines = BreakLines(text, kMessageTextWidth, measure);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';  // by place, not by what came before: empty lines are kept
    out += lines[i];
  }
  return out;
}

}  // namespace zelkoria::scene
