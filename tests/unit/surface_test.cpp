// Form1's own surface: every fill and text run the backends carry out.
#include "scene/surface.h"

#include <gtest/gtest.h>

namespace zelkoria::scene {
namespace {

TEST(Surface, BackgroundLinesAndLabelBoxesAreFilled) {
  const FormSurface surface = LayOutFormSurface();
  ASSERT_FALSE(surface.fills.empty());
  EXPECT_EQ(surface.fills.front().rect, ClientArea());
  EXPECT_EQ(surface.fills.front().color, 0x00000000u);
  int lines = 0, labels = 0;
  for (const SurfaceFill& fill : surface.fills) {
    if (fill.rect.width == 1) ++lines;
    if (fill.color == 0x80000007u) ++labels;
  }
  EXPECT_EQ(lines, 16);
  EXPECT_EQ(labels, 4);  // Label2 to Label5; the comma's box is black like the form
  EXPECT_EQ(surface.fills.size(), 1u + 16u + 5u);
}

TEST(Surface, LabelTextRunsFollowTheLineBreaksAndStayInTheirBoxes) {
  const FormSurface surface = LayOutFormSurface();
  std::size_t expected = 0;
  for (const SceneObject& object : kScene) {
    if (object.kind == ObjectKind::Label) expected += LabelLines(object).size();
  }
  ASSERT_EQ(surface.texts.size(), expected);
  for (const SurfaceText& run : surface.texts) {
    EXPECT_TRUE(run.clip.Contains(run.x, run.top)) << run.text;
    EXPECT_LE(run.top + kFontPixels, run.clip.y + run.clip.height) << run.text;
    // Only the fills of the background and of its own box lie under a run.
    for (const SurfaceFill& fill : surface.fills) {
      const bool overlaps =
          fill.rect.x < run.clip.x + run.clip.width && run.clip.x < fill.rect.x + fill.rect.width &&
          fill.rect.y < run.clip.y + run.clip.height && run.clip.y < fill.rect.y + fill.rect.height;
      if (overlaps) {
        EXPECT_TRUE(fill.rect == ClientArea() || fill.rect == run.clip) << run.text;
      }
    }
  }
  EXPECT_EQ(surface.texts.front().color, 0x00FFFF00u);
  EXPECT_EQ(surface.texts.back().text, ",");
  EXPECT_EQ(surface.texts.back().color, 0x00404040u);
}

}  // namespace
}  // namespace zelkoria::scene
