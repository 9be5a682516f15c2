// The game on a screen at twice the usual density (192 dpi: Xft.dpi on X11, LogPixels under
// Wine): everything Form1 shows is doubled pixel for pixel, while clicks, the comma's rows, the
// keyboard and the confinement work as they do at 96 dpi. Points here are device pixels of the
// client area, each the double of a logical pixel of the scene.

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/wait.h>

#include <memory>

#include "density.h"
#include "harness.h"
#include "scene_shot.h"

namespace e2e {
namespace {

constexpr int kScale = 2;
constexpr Point kLabel2{840, 60};
constexpr Point kButton{840, 704};
constexpr Point kCommaLastRow{24, 351};     // logical (12, 175): the comma
constexpr Point kPictureFirstRow{24, 352};  // logical (12, 176): the picture, below the comma

Surroundings AtScale2() {
  Surroundings surroundings;
  surroundings.scale = kScale;
  return surroundings;
}

class Scale2Scene : public SceneShotSuite<Scale2Scene> {
 public:
  static Surroundings Played() { return AtScale2(); }
  // Every part must be painted before the scene is judged: a bar, the blue line, Label2, the
  // picture and the button.
  static std::vector<Rect> PaintedParts() {
    return {{0, 0, 2, 352},
            {704, 0, 2, 834},
            {720, 16, 242, 146},
            {16, 352, 312, 476},
            {736, 608, 210, 194}};
  }
};

TEST_F(Scale2Scene, TheClientAreaIsTwiceTheSizeAndPinnedThere) {
  const Rect client = game().Client();
  EXPECT_EQ(client.width, 964);
  EXPECT_EQ(client.height, 834);
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(game().x().display(), game().form1(), &hints, &supplied));
  EXPECT_TRUE((hints.flags & PMinSize) && hints.min_width == 964 && hints.min_height == 834)
      << "minimum size " << hints.min_width << "x" << hints.min_height;
  EXPECT_TRUE((hints.flags & PMaxSize) && hints.max_width == 964 && hints.max_height == 834)
      << "maximum size " << hints.max_width << "x" << hints.max_height;
}

TEST_F(Scale2Scene, BarsAndTheBlueLineAreTwoPixelsWideAtTheirDoubledPlaces) {
  for (int x = 0; x <= 672; x += 48) {
    for (int y : {0, 200, 351}) {
      EXPECT_EQ(shot().At(x, y), (Rgb{255, 255, 255})) << "bar at x=" << x << ", y=" << y;
      EXPECT_EQ(shot().At(x + 1, y), (Rgb{255, 255, 255})) << "bar at x=" << x + 1 << ", y=" << y;
      EXPECT_EQ(shot().At(x + 2, y), (Rgb{0, 0, 0})) << "right of the bar at x=" << x;
    }
  }
  // The picture covers the others' last rows; the first and the last bar show theirs.
  for (int x : {0, 672}) {
    EXPECT_EQ(shot().At(x, 353), (Rgb{255, 255, 255})) << "the last row of the bar at x=" << x;
    EXPECT_EQ(shot().At(x, 354), (Rgb{0, 0, 0})) << "below the bar at x=" << x;
  }
  for (int y = 0; y < 834; ++y) {
    ASSERT_TRUE(IsBlueDominant(shot().At(704, y)) && IsBlueDominant(shot().At(705, y)))
        << "the blue line at y=" << y << ": " << shot().At(704, y) << " " << shot().At(705, y);
  }
  EXPECT_FALSE(IsBlueDominant(shot().At(703, 600))) << "the line is wider than two pixels";
  EXPECT_FALSE(IsBlueDominant(shot().At(706, 600))) << "the line is wider than two pixels";
}

// Every text line is 24 rows high and its glyphs fill the lower half of it too: the text is
// drawn at 24 pixels, not at 12 on a doubled pitch. The lines break where they do at 96 dpi,
// so each label has as many lines, and nothing below them.
TEST_F(Scale2Scene, LabelTextRowsComeEvery24Pixels) {
  struct LabelRows {
    const char* label;
    int top, lines;
    int blankTop = -1, blankBottom = -1;
  };
  const LabelRows labels[] = {
      {"Label2", 16, 5, 136, 160},
      {"Label3", 176, 6},
      {"Label4", 368, 4},
      {"Label5", 480, 3, 552, 576},
  };
  for (const LabelRows& label : labels) {
    for (int line = 0; line < label.lines; ++line) {
      const int y0 = label.top + 24 * line;
      EXPECT_GT(shot().Count(720, y0, 960, y0 + 11, IsCyanText), 0)
          << label.label << " line " << line + 1 << ": no cyan in rows " << y0 << ".." << y0 + 11;
      EXPECT_GT(shot().Count(720, y0 + 12, 960, y0 + 23, IsCyanText), 0)
          << label.label << " line " << line + 1 << ": no cyan in rows " << y0 + 12 << ".."
          << y0 + 23 << " (text smaller than 24 pixels?)";
    }
    if (label.blankTop >= 0) {
      const auto stray = shot().Find(720, label.blankTop, 960, label.blankBottom, IsCyanText);
      EXPECT_FALSE(stray.has_value())
          << label.label << " has text below its last line, at " << stray.value_or(Point{});
    }
  }
  const auto stray = shot().Find(0, 0, 703, 833, IsCyanText);
  EXPECT_FALSE(stray.has_value()) << "cyan left of the blue line at " << stray.value_or(Point{});
}

// Nearest-neighbour enlargement: every pixel of the picture box is one of a 2 x 2 block of a
// single colour, aligned on the box's even rows and columns.
TEST_F(Scale2Scene, TheDragonIsEnlargedInTwoByTwoBlocks) {
  const Rect box{16, 352, 312, 476};
  int colourful = 0, broken = 0;
  Point firstBroken;
  for (int y = box.y; y < box.y + box.height; y += 2) {
    for (int x = box.x; x < box.x + box.width; x += 2) {
      const Rgb c = shot().At(x, y);
      if (!IsBlack(c) && !IsWhite(c)) ++colourful;
      if (!(shot().At(x + 1, y) == c && shot().At(x, y + 1) == c && shot().At(x + 1, y + 1) == c)) {
        if (broken++ == 0) firstBroken = {x, y};
      }
    }
  }
  EXPECT_EQ(broken, 0) << "blocks of mixed colours, the first at " << firstBroken << ": "
                       << shot().At(firstBroken.x, firstBroken.y) << " "
                       << shot().At(firstBroken.x + 1, firstBroken.y + 1);
  EXPECT_GE(colourful, 1500) << "too little of the dragon drawn";
  EXPECT_GE(shot().Count(box.x, box.y, box.Right(), box.Bottom(), IsRed), 12)
      << "no red eye or blood";
}

TEST_F(Scale2Scene, TheCommaAndTheButtonAreAtTheirDoubledPlaces) {
  EXPECT_TRUE(shot().Find(16, 320, 33, 351, IsDarkGrey).has_value())
      << "no dark grey in the comma's box (16..33, 320..351)";
  EXPECT_FALSE(shot().Find(16, 320, 33, 351, IsCyanText).has_value()) << "cyan in the comma";
  EXPECT_FALSE(shot().Find(0, 320, 15, 351, IsDarkGrey).has_value()) << "the comma left of its box";
  const Rect button{736, 608, 210, 194};
  const int lit = shot().Count(button.x, button.y, button.Right(), button.Bottom(),
                               [](Rgb c) { return !IsBlack(c); });
  EXPECT_GE(lit, button.width * button.height / 2) << "the button's face is mostly black";
  EXPECT_TRUE(IsBlack(shot().At(button.x - 2, button.y + 100))) << "the button starts further left";
}

// The icon the window manager shows comes in a size for this density too, sharp: a 64 x 64
// image whose pixels go in 2 x 2 blocks.
TEST_F(Scale2Scene, TheIconComesEnlargedToo) {
  const auto icon = game().x().LongsProperty(game().form1(), "_NET_WM_ICON");
  ASSERT_TRUE(icon.has_value()) << "no _NET_WM_ICON on Form1";
  bool found = false;
  for (std::size_t at = 0; at + 2 <= icon->size();) {
    const unsigned long w = (*icon)[at], h = (*icon)[at + 1];
    if (w == 0 || h == 0 || at + 2 + w * h > icon->size()) break;
    if (w == 64 && h == 64) {
      found = true;
      const auto pixel = [&](unsigned long x, unsigned long y) {
        return (*icon)[at + 2 + y * 64 + x];
      };
      int opaque = 0, broken = 0;
      for (unsigned long y = 0; y < 64; y += 2) {
        for (unsigned long x = 0; x < 64; x += 2) {
          opaque += (pixel(x, y) >> 24) != 0;
          broken += !(pixel(x + 1, y) == pixel(x, y) && pixel(x, y + 1) == pixel(x, y) &&
                      pixel(x + 1, y + 1) == pixel(x, y));
        }
      }
      EXPECT_GT(opaque, 0) << "the 64x64 icon is fully transparent";
      EXPECT_EQ(broken, 0) << "the 64x64 icon is smoothed, not enlarged pixel for pixel";
    }
    at += 2 + w * h;
  }
  EXPECT_TRUE(found) << "no 64x64 image in _NET_WM_ICON";
}

TEST(Scale2, TheConfinementCoversTheWholeDoubledClientArea) {
  Session game(AtScale2());
  game.Start();
  game.WaitUntilImprisoned();
  const Rect client = game.Client();
  const Point corners[] = {{0, 0}, {963, 833}, {963, 0}, {0, 833}};
  for (const Point corner : corners) {
    const Point target = game.ToRoot(corner);
    EXPECT_EQ(game.WarpAndRead(target), target)
        << "client pixel " << corner << " cannot be reached; client area " << client;
  }
  EXPECT_EQ(game.WarpAndRead({0, 0}), (Point{client.x, client.y})) << "top-left of the screen";
  EXPECT_EQ(game.WarpAndRead({client.x + 2000, client.y + 2000}),
            (Point{client.Right(), client.Bottom()}))
      << "bottom-right of the screen";
  EXPECT_EQ(game.MoveAndRead({client.x - 1, client.y + 400}), (Point{client.x, client.y + 400}))
      << "the mouse just left of the client area";
}

// A label answers with its box, which is wide enough for its whole title, inside the client area
// (and so inside the confinement) with the player still held; Enter closes it.
TEST(Scale2, ALabelAnswersWithAWideBoxThatEnterCloses) {
  Session game(AtScale2());
  game.Start();
  game.WaitUntilImprisoned();
  game.Click(kLabel2);
  const Window box = game.WaitForOneBox("after clicking Label2 at scale 2");
  std::optional<Rect> outer;
  const bool inside = PollUntil(Patience(), [&] {
    outer = game.x().OuterRect(box);
    return outer && game.Client().Contains(*outer);
  });
  EXPECT_TRUE(inside) << "the box with its frame, " << outer.value_or(Rect{})
                      << ", is not inside Form1's client area " << game.Client();
  EXPECT_GE(game.x().RootRect(box).value_or(Rect{}).width, 200);
  EXPECT_EQ(game.x().WmName(box), "Zelkoria");
  Point read;
  EXPECT_TRUE(game.PointerConfined(&read)) << "with the box open the pointer escaped to " << read;
  game.WaitForFocus(box, "the box of Label2");
  game.Press(XK_Return);
  game.WaitUntilNoBox("after Enter on the box of Label2");
  EXPECT_TRUE(game.Running());
  EXPECT_TRUE(game.PointerConfinedAfterFocusMove(&read))
      << "after the box closed the pointer escaped to " << read;
}

// The comma's last logical row belongs to the picture in both of its device rows: a click on
// the first row of the picture teases, one on the row above it is the way out.
TEST(Scale2, TheCommasRowsFollowTheLogicalRule) {
  Session game(AtScale2());
  game.Start();
  game.WaitUntilImprisoned();
  ASSERT_NO_FATAL_FAILURE(TeaseAndDismiss(game, kPictureFirstRow, "on the picture's first row"));
  game.Click(kCommaLastRow);
  const Window box = game.WaitForOneBox("after clicking the comma's last row");
  game.WaitForFocus(box, "the comma's box");
  game.Press(XK_Return);
  ExpectCleanEnd(game, "after Enter on the comma's box");
}

TEST(Scale2, TheButtonLetsThePlayerOut) {
  Session game(AtScale2());
  game.Start();
  game.WaitUntilImprisoned();
  game.Click(kButton);
  bool sawBox = false;
  const int status = game.WaitForExit("after clicking the button at scale 2", &sawBox);
  EXPECT_FALSE(sawBox) << "a box showed before the game ended";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game " << DescribeStatus(status);
  Point read;
  EXPECT_TRUE(game.PointerFreed(&read)) << "the pointer is still held: (0,0) read back " << read;
}

// Twice the size fits a screen 850 rows high (834 rows) but not with openbox's title bar over it;
// 860 rows leave room for both. The Linux program asks openbox for its frame where it matters.
// (Under Wine the frame the program reckons with is Windows', not the one openbox draws.)
TEST(Scale2, FormWithItsFrameMustFitTheScreenAtTwiceItsSize) {
  if (GetOptions().wine) GTEST_SKIP() << "the frame is the window manager's only on X11";
  {
    Surroundings tooShort;
    tooShort.screen = "1024x850x24";
    Session game(tooShort);
    ASSERT_EQ(game.RunCommand(DensityCommand(2, false), "xrdb.log"), 0);
    game.Start();  // fails unless Form1 comes at 482 x 417
    game.WaitUntilImprisoned();
  }
  Surroundings roomy = AtScale2();
  roomy.screen = "1024x860x24";
  Session game(roomy);
  game.Start();  // fails unless Form1 comes at 964 x 834
  game.WaitUntilImprisoned();
}

}  // namespace
}  // namespace e2e
