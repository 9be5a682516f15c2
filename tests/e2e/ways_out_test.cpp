// The ways out of the cell: the hidden exit behind the comma, the emergency button (mouse and
// keyboard) and a close request. Each ends the game with status 0 and sets the pointer free.
#include <X11/keysym.h>
#include <sys/wait.h>

#include <chrono>
#include <map>
#include <thread>

#include "harness.h"

namespace e2e {
namespace {

// Where to click the box's only button: the bottom edge of the lowest thing drawn on the box
// (scanning up from its bottom row), a few pixels up from it, at the middle of that edge.
std::optional<Point> FindButton(const Image& box) {
  std::map<std::uint32_t, int> counts;
  for (int x = 0; x < box.width(); ++x) {
    const Rgb c = box.At(x, box.height() - 1);
    ++counts[(c.r << 16) | (c.g << 8) | c.b];
  }
  std::uint32_t bg = 0;
  int most = 0;
  for (const auto& [colour, n] : counts) {
    if (n > most) most = n, bg = colour;
  }
  const Rgb background{std::uint8_t(bg >> 16), std::uint8_t(bg >> 8), std::uint8_t(bg)};
  for (int y = box.height() - 1; y >= box.height() / 3; --y) {
    int bestStart = -1, bestLength = 0;
    for (int x = 0, start = -1; x <= box.width(); ++x) {
      const bool drawn = x < box.width() && !(box.At(x, y) == background);
      if (drawn && start < 0) start = x;
      if (!drawn && start >= 0) {
        if (x - start > bestLength) bestStart = start, bestLength = x - start;
        start = -1;
      }
    }
    if (bestLength >= 20 && bestLength < box.width() - 4) {
      return Point{bestStart + bestLength / 2, y - 7};
    }
  }
  return std::nullopt;
}

using HiddenExit = TrappedGame;

TEST_F(HiddenExit, CommaShowsABoxThenEnterEndsTheGame) {
  game().Click(kLabel1.at);
  const Window box = game().WaitForOneBox("after clicking the comma");
  EXPECT_TRUE(game().Running()) << "the game ended before its box was closed";
  Point read;
  EXPECT_TRUE(game().PointerConfined(&read)) << "with the box open the pointer escaped to " << read;
  game().WaitForFocus(box, "the comma's box");
  game().Press(XK_Return);
  ExpectCleanEnd(game(), "after pressing Enter on the comma's box");
}

// Clicks the OK button of the box as the player would, found in a picture of the box.
void ClickOk(Session& game, Window box) {
  const auto boxRect = game.x().RootRect(box);
  ASSERT_TRUE(boxRect.has_value());
  const Image picture = game.SettledScreenshot(*boxRect);
  const auto button = FindButton(picture);
  ASSERT_TRUE(button.has_value()) << "no button found along the bottom of the box " << *boxRect;
  game.Click({boxRect->x + button->x - game.Client().x, boxRect->y + button->y - game.Client().y});
}

TEST_F(HiddenExit, ClickingOkOnTheCommasBoxEndsTheGame) {
  game().Click(kLabel1.at);
  const Window box = game().WaitForOneBox("after clicking the comma");
  ASSERT_NO_FATAL_FAILURE(ClickOk(game(), box));
  ExpectCleanEnd(game(), "after clicking OK on the comma's box");
}

// The congratulation is the last thing the game shows: once its OK is clicked, nothing takes the
// pointer again, however the foreground moves back from the box.
TEST_F(HiddenExit, AfterTheCongratulationsOkNothingTakesThePointerAgain) {
  game().Click(kLabel1.at);
  const Window box = game().WaitForOneBox("after clicking the comma");
  ASSERT_NO_FATAL_FAILURE(ClickOk(game(), box));
  ExpectCleanEnd(game(), "after clicking OK on the comma's box");
  const auto until = std::chrono::steady_clock::now() + Vigil();
  while (std::chrono::steady_clock::now() < until) {
    for (const Point corner : {game().Screen().TopLeft(), game().Screen().BottomRight()}) {
      const Point read = game().WarpAndRead(corner);
      ASSERT_EQ(read, corner) << "the pointer was held again after the congratulation's OK";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

using EmergencyButton = TrappedGame;

TEST_F(EmergencyButton, ClickEndsTheGameAtOnceWithoutABox) {
  game().Click(kEmergencyButton.at);
  bool sawBox = false;
  const int status = game().WaitForExit("after clicking the button", &sawBox);
  EXPECT_FALSE(sawBox) << "a box showed before the game ended";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game " << DescribeStatus(status);
  Point read;
  EXPECT_TRUE(game().PointerFreed(&read)) << "the pointer is still held: (0,0) read back " << read;
}

TEST_F(EmergencyButton, TabThenSpacePressesIt) {
  game().WaitForFocus(game().form1(), "Form1");
  // The focus starts on the picture, where Space and Enter do nothing; two Tabs go round the
  // two-object cycle back to it.
  for (KeySym key : {XK_space, XK_Return, XK_Tab, XK_Tab, XK_space, XK_Return}) game().Press(key);
  EXPECT_FALSE(game().BoxAppearsDuringVigil()) << "a key on the picture showed a box";
  ASSERT_TRUE(game().Running()) << "Space/Enter on the picture (at the start, or after Tab, Tab) "
                                   "ended the game";
  game().Press(XK_Tab);
  game().Press(XK_space);
  ExpectCleanEnd(game(), "after Tab, Space");
}

TEST_F(EmergencyButton, ShiftTabThenEnterPressesIt) {
  game().WaitForFocus(game().form1(), "Form1");
  game().Press(XK_Tab, /*shift=*/true);
  game().Press(XK_Return);
  ExpectCleanEnd(game(), "after Shift+Tab, Enter");
}

using CloseRequest = TrappedGame;

// What openbox sends when its close button is used; Wine shows that button on every window.
TEST_F(CloseRequest, WindowManagerCloseEndsTheGameAndFreesThePointer) {
  game().CloseFromWindowManager();
  ExpectCleanEnd(game(), "after WM_DELETE_WINDOW");
}

// The --close command is given for the Windows program only.
TEST_F(CloseRequest, CloseCommandEndsTheGameAndFreesThePointer) {
  if (GetOptions().close.empty()) GTEST_SKIP() << "no --close command given";
  game().RunCloseCommand();
  ExpectCleanEnd(game(), "after `" + GetOptions().close + "`");
}

}  // namespace
}  // namespace e2e
