// What the player sees on Form1, read from one screenshot of a freshly loaded game: the cage,
// the blue line, the comma, the cyan texts, the dragon and the button.

#include <memory>

#include "scene_shot.h"

namespace e2e {
namespace {

// Scene names itself as the suite's parameter, so SceneShotSuite starts the game from Played() and
// waits on PaintedParts() once, before any of these tests runs.
class Scene : public SceneShotSuite<Scene> {
 public:
  static Surroundings Played() { return {}; }
  // The parts that must have been painted before the scene is judged.
  static std::vector<Rect> PaintedParts() {
    // Each part is {x, y, width, height} and matches a region judged below: {352, 0, 1, 417} is
    // the blue line's column, rows 0..416; {8, 176, 156, 238} is the dragon's box, 8..163 by
    // 176..413; {368, 304, 105, 97} is the button, 368..472 by 304..400.
    return {{0, 0, 1, 176},
            {352, 0, 1, 417},
            {360, 8, 121, 73},
            {8, 176, 156, 238},
            {368, 304, 105, 97}};
  }
};

TEST_F(Scene, CageBarsAreWhiteWithBlackBetween) {
  // Bars every 24 pixels from x=0 to x=336 give 15 bars, each sampled at its top, middle and
  // bottom rows.
  for (int x = 0; x <= 336; x += 24) {
    for (int y : {0, 5, 100, 170, 175}) {
      EXPECT_EQ(shot().At(x, y), (Rgb{255, 255, 255})) << "bar at x=" << x << ", y=" << y;
    }
  }
  // Each gap lies midway between two bars; x=348 is between the last bar at 336 and the blue line
  // at 352.
  for (Point gap : {Point{12, 100}, Point{36, 5}, Point{348, 170}}) {
    EXPECT_EQ(shot().At(gap.x, gap.y), (Rgb{0, 0, 0})) << "between the bars at " << gap;
  }
}

TEST_F(Scene, BlueLineRunsTheFullHeight) {
  // ASSERT stops at the first bad row, so a missing line reports once rather than 417 times.
  for (int y = 0; y <= 416; ++y) {
    const Rgb c = shot().At(352, y);
    ASSERT_TRUE(IsBlueDominant(c)) << "x=352, y=" << y << " is " << c;
  }
  EXPECT_FALSE(IsBlueDominant(shot().At(351, 300))) << "the line is wider than one pixel";
  EXPECT_FALSE(IsBlueDominant(shot().At(353, 300))) << "the line is wider than one pixel";
}

TEST_F(Scene, CommaIsDarkGreyAndNotCyan) {
  EXPECT_TRUE(shot().Find(8, 160, 16, 175, IsDarkGrey).has_value())
      << "no dark grey pixel in the comma's box (8..16, 160..175); first pixel there "
      << shot().At(8, 160);
  const auto cyan = shot().Find(8, 160, 16, 175, IsCyanText);
  EXPECT_FALSE(cyan.has_value()) << "cyan at " << cyan.value_or(Point{}) << " in the comma";
}

struct LabelRows {
  const char* label;
  int top;            // first row of the first text line
  int lines;          // lines of 12 rows, each with cyan text
  int blankTop = -1;  // rows below the text with no cyan (-1: none to check)
  int blankBottom = -1;
};

TEST_F(Scene, EachLabelLineHasCyanText) {
  const LabelRows labels[] = {
      {"Label2", 8, 5, 68, 80},
      {"Label3", 88, 6},
      {"Label4", 184, 4},
      {"Label5", 240, 3, 276, 288},
  };
  for (const LabelRows& label : labels) {
    for (int line = 0; line < label.lines; ++line) {
      // Lines are 12 rows apart: Label5 starts at 240, so its 3 lines cover rows 240..275 and its
      // blank check starts at 276.
      const int y0 = label.top + 12 * line;
      EXPECT_GT(shot().Count(360, y0, 480, y0 + 11, IsCyanText), 0)
          << label.label << " line " << line + 1 << " (rows " << y0 << ".." << y0 + 11
          << ") has no cyan text";
    }
    // Only Label2 and Label5 set a blank range; the others keep -1 and are not checked below their
    // text.
    if (label.blankTop >= 0) {
      const auto stray = shot().Find(360, label.blankTop, 480, label.blankBottom, IsCyanText);
      EXPECT_FALSE(stray.has_value())
          << label.label << " has text below its last line, at " << stray.value_or(Point{});
    }
  }
}

TEST_F(Scene, NoCyanLeftOfTheBlueLine) {
  // Column 351 is the last one left of the blue line.
  const auto stray = shot().Find(0, 0, 351, 416, IsCyanText);
  EXPECT_FALSE(stray.has_value()) << "cyan "
                                  << shot().At(stray.value_or(Point{}).x, stray.value_or(Point{}).y)
                                  << " at " << stray.value_or(Point{});
}

TEST_F(Scene, DragonIsInThePicture) {
  const Image& s = shot();
  // Black background and white cage bars are excluded, so only the drawing counts.
  auto colourful = [](Rgb c) { return !IsBlack(c) && !IsWhite(c); };
  EXPECT_GE(s.Count(8, 176, 163, 413, colourful), 1500) << "too little drawn in Picture1";
  EXPECT_GE(s.Count(8, 176, 163, 413, IsPurpleOrBlue), 20) << "no purple or blue wings";
  EXPECT_GE(s.Count(8, 176, 163, 413, IsPaleGrey), 20) << "no pale grey body";
  EXPECT_GE(s.Count(8, 176, 163, 413, IsRed), 3) << "no red eye or blood";
}

TEST_F(Scene, ButtonHasAFace) {
  // 105 × 97 = 10185 pixels, so at least 2546 must be lit.
  const int area = (472 - 368 + 1) * (400 - 304 + 1);
  const int lit = shot().Count(368, 304, 472, 400, [](Rgb c) { return !IsBlack(c); });
  EXPECT_GE(lit, area / 4) << "the button at (368..472, 304..400) is mostly black: " << lit
                           << " of " << area << " pixels lit; centre " << shot().At(420, 352);
}

}  // namespace
}  // namespace e2e
