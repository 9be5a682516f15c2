// Routines many tests share: a teasing click answered and dismissed, the scene seen painted, a
// clean end, the pointer held to the client area.
#include <X11/keysym.h>
#include <sys/wait.h>

#include "harness.h"

namespace e2e {

// The box is awaited, then focused, and only then sent Enter, because the key reaches the box only
// once it is the active window. A failed assertion here is fatal, which is why the soak wraps it
// in ASSERT_NO_FATAL_FAILURE.
void TeaseAndDismiss(Session& game, Point at, const std::string& when) {
  std::ostringstream what;
  what << "the click at client " << at << " " << when;
  game.Click(at);
  const Window box = game.WaitForOneBox("after " + what.str());
  game.WaitForFocus(box, "the box after " + what.str());
  game.Press(XK_Return);
  game.WaitUntilNoBox("after Enter on the box of " + what.str());
  ASSERT_TRUE(game.Running()) << "the game ended when the box of " << what.str() << " closed";
}

void ExpectScenePainted(Session& game, const std::string& when) {
  // Both parts are one-pixel columns: x=0 over 176 rows and x=352 over 417 rows. The shot is taken
  // only once each shows something not black, so the pixels checked below lie inside them.
  const Image shot = game.SettledScreenshot(game.Client(), {{0, 0, 1, 176}, {352, 0, 1, 417}});
  EXPECT_EQ(shot.At(0, 100), (Rgb{255, 255, 255})) << "no white bar at (0,100) " << when;
  EXPECT_TRUE(IsBlueDominant(shot.At(352, 300)))
      << "no blue line at (352,300) " << when << ": " << shot.At(352, 300);
}

void ExpectCleanEnd(Session& game, const std::string& after) {
  const int status = game.WaitForExit(after);
  // A death by signal fails here as well as a nonzero exit.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the game " << DescribeStatus(status) << " " << after;
  Point read;
  EXPECT_TRUE(game.PointerFreed(&read))
      << "the pointer is still held " << after << ": (0,0) read back " << read;
}

bool HeldToClientArea(Session& game, std::string* seen) {
  const Rect client = game.Client();
  const Point topLeft = game.WarpAndRead(game.Screen().TopLeft());
  const Point bottomRight = game.WarpAndRead(game.Screen().BottomRight());
  std::ostringstream out;
  out << "client area " << client << ", warps to the screen's corners read " << topLeft << " and "
      << bottomRight;
  *seen = out.str();
  // The width check keeps an empty client area from counting as held when both reads happen to
  // match its corners.
  return client.width > 0 && topLeft == client.TopLeft() && bottomRight == client.BottomRight();
}

}  // namespace e2e
