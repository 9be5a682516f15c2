// The layout table read back against the stored layout it comes from.
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <set>

#include "object_names.h"
#include "scene/geometry.h"

namespace zelkoria::scene {
namespace {

TEST(Scene, Form1IsAFixedBlackWindowWithoutControls) {
  EXPECT_EQ(kForm1.caption, "Zelkoria");
  EXPECT_EQ(kForm1.back, 0x00000000u);
  // The client area is fixed at 482 by 417 pixels whatever the window frame adds.
  EXPECT_EQ(ClientArea(), (PixelRect{0, 0, 482, 417}));
  EXPECT_FALSE(kForm1.resizable || kForm1.controlBox || kForm1.minButton || kForm1.maxButton);
  EXPECT_EQ(kForm1.startUpPosition, 3);
}

TEST(Scene, ObjectsComeInCreationOrderWithTheirBoxes) {
  struct Row {
    std::string_view name;
    ObjectKind kind;
    PixelRect pixels;
    std::optional<int> tabIndex;
  };
  // Rows follow kScene's first eight entries by index, so a reordered table fails here by name
  // before any box is compared.
  const Row rows[] = {
      {"Command1", ObjectKind::CommandButton, {368, 304, 105, 97}, 2},
      {"Picture1", ObjectKind::PictureBox, {8, 176, 156, 238}, 0},
      {"Label5", ObjectKind::Label, {360, 240, 121, 49}, 6},
      {"Label4", ObjectKind::Label, {360, 184, 121, 49}, 5},
      {"Label3", ObjectKind::Label, {360, 88, 121, 73}, 4},
      {"Label2", ObjectKind::Label, {360, 8, 121, 73}, 3},
      {"Line16", ObjectKind::Line, {352, 0, 1, 417}, std::nullopt},
      {"Label1", ObjectKind::Label, {8, 160, 9, 17}, 1},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    const SceneObject& object = kScene[i];
    EXPECT_EQ(NameOf(object.id), rows[i].name);
    EXPECT_EQ(object.kind, rows[i].kind);
    // Line16 is measured with LinePixels, giving the one-pixel column {352, 0, 1, 417}; every
    // other object uses its box.
    const PixelRect pixels =
        object.kind == ObjectKind::Line ? LinePixels(object) : BoxPixels(object);
    EXPECT_EQ(pixels, rows[i].pixels);
    EXPECT_EQ(object.tabIndex, rows[i].tabIndex);
  }
}

TEST(Scene, FifteenWhiteBarsEveryTwentyFourPixelsDownToThePicture) {
  // Bars step 24 pixels left from 336, Line15 first, except Line12 at x 0; the set at the end
  // confirms all 15 positions differ.
  const int barX[] = {336, 312, 288, 0, 264, 240, 216, 192, 168, 144, 120, 96, 72, 48, 24};
  std::set<int> seen;
  for (std::size_t i = 0; i < std::size(barX); ++i) {
    const SceneObject& bar = kScene[8 + i];
    SCOPED_TRACE(NameOf(bar.id));
    EXPECT_EQ(NameOf(bar.id), "Line" + std::to_string(15 - i));
    EXPECT_EQ(bar.border, 0x00FFFFFFu);
    // 177 rows, y 0 to 176, so each bar reaches Picture1's top row at 176.
    EXPECT_EQ(LinePixels(bar), (PixelRect{barX[i], 0, 1, 177}));
    EXPECT_EQ(bar.line.y2, Find(ObjectName::Picture1).box.top);
    seen.insert(barX[i]);
  }
  EXPECT_EQ(seen.size(), 15u);
}

TEST(Scene, ColoursAndCaptions) {
  // Label2 to Label5 share one back and fore colour; the comma's back matches the form's black.
  for (ObjectName id :
       {ObjectName::Label2, ObjectName::Label3, ObjectName::Label4, ObjectName::Label5}) {
    EXPECT_EQ(Find(id).back, 0x80000007u);
    EXPECT_EQ(Find(id).fore, 0x00FFFF00u);
  }
  EXPECT_EQ(Find(ObjectName::Label1).fore, 0x00404040u);
  EXPECT_EQ(Find(ObjectName::Label1).back, 0x00000000u);
  EXPECT_EQ(Find(ObjectName::Label1).caption, ",");
  EXPECT_EQ(Find(ObjectName::Line16).border, 0x80000002u);
  EXPECT_EQ(Find(ObjectName::Picture1).back, 0x00000000u);
  EXPECT_EQ(Find(ObjectName::Command1).caption,
            "なるべくここは\u3000\u3000押さないでね（^^;;;押すと緊急離脱\u3000できます");
  EXPECT_EQ(
      Find(ObjectName::Label3).caption,
      "ドラゴンの口から\u3000\u3000\u3000\u3000血のようなものが\u3000\u3000\u3000"
      "滴り落ちていますが\uFF65\uFF65\u3000はたして貴方の運命はどうなるのでしょうか\uFF65\uFF65");
  EXPECT_EQ(Find(ObjectName::Label4).caption,
            "妖しい部分はどんどん左クリックしてみましょう何かあるかもね\u30FB\u30FB\u30FB");
}

TEST(Scene, LayoutFacts) {
  const PixelRect picture = BoxPixels(Find(ObjectName::Picture1));
  const PixelRect comma = BoxPixels(Find(ObjectName::Label1));
  // Worked: 160 + 17 - 1 = 176, Picture1's top row, which is why hit tests give that row to the
  // picture.
  EXPECT_EQ(comma.y + comma.height - 1, picture.y);  // the comma's last row is under the picture
  // Line16 at x 352 splits the form: the comma ends before it at x 17, and the right-hand labels
  // and button start after it, at 360 or 368.
  const int blueLine = LinePixels(Find(ObjectName::Line16)).x;
  EXPECT_LT(comma.x + comma.width, blueLine);
  for (ObjectName right : {ObjectName::Label2, ObjectName::Label3, ObjectName::Label4,
                           ObjectName::Label5, ObjectName::Command1}) {
    EXPECT_GT(BoxPixels(Find(right)).x, blueLine);
  }
  // The picture shows the image unscaled; what it cuts off holds no drawn pixel.
  EXPECT_LT(kDragon.lastDrawnColumn, picture.width);
  EXPECT_LT(kDragon.lastDrawnRow, picture.height);
}

}  // namespace
}  // namespace zelkoria::scene
