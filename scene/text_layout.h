// Line breaking of captions and message texts. It measures, it never draws: the width of a
// character comes from a measure, so tests use the fixed 12/6-pixel one and a backend may
// pass its font's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/scene.h"

namespace zelkoria::scene {

using Measure = std::function<int(char32_t)>;

inline constexpr int kFontPixels = 12;  // the scene's text size, and its line height
inline constexpr char32_t kIdeographicSpace = U'\u3000';

// 6 pixels for a half-width character (ASCII, half-width katakana and forms), 12 otherwise.
int FixedMeasure(char32_t c);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Fills lines greedily up to maxWidth. A run of ideographic spaces that no longer fits on a
// line is dropped, not carried onto the next. '\n' forces a break. At most maxLines lines
// are kept (the rest is cut off); maxLines < 0 keeps them all.
std::vector<std::string> BreakLines(std::string_view text, int maxWidth, const Measure& measure,
                                    int maxLines = -1);

int LineWidth(std::string_view line, const Measure& measure);

// A label's caption as the label shows it: left-aligned from the top-left corner, wrapped
// at the box width, cut at the box height.
std::vector<std::string> LabelLines(const SceneObject& label,
                                    const Measure& measure = FixedMeasure);

// The button's caption lines, to be centred; nothing is cut off.
inline constexpr int kButtonInnerMargin = 4;  // frame and padding on each side
std::vector<std::string> ButtonCaptionLines(const SceneObject& button,
                                            const Measure& measure = FixedMeasure);

// Message text wrapped so that a box never grows wider than Form1: lines joined with '\n'.
inline constexpr int kMessageTextWidth = 360;
std::string WrapMessage(std::string_view text, const Measure& measure = FixedMeasure);

}  // namespace zelkoria::scene
