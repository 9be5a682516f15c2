// Clicks on the scene. The suspicious parts each answer with exactly one box that stays
// inside the cell, keeps the player confined, closes with Enter, and leaves the game running.
#include <X11/keysym.h>

#include <cctype>

#include "harness.h"

namespace e2e {
namespace {

struct Tease {
  const char* what;
  Point at;  // client pixel
};

void PrintTo(const Tease& t, std::ostream* out) { *out << t.what << " at " << t.at; }

// Clicks, checks the box while it is open, closes it with Enter.
void ClickAndDismiss(Session& game, const std::string& what, Point at) {
  game.Click(at);
  const std::string after = "after clicking " + what;
  const Window box = game.WaitForOneBox(after);
  // The box may be mapped first and placed a moment later; judge where it settles.
  std::optional<Rect> outer;
  const bool inside = PollUntil(Patience(), [&] {
    outer = game.x().OuterRect(box);
    return outer && game.Client().Contains(*outer);
  });
  ASSERT_TRUE(outer.has_value()) << "the box vanished";
  EXPECT_TRUE(inside) << "the box with its frame, " << *outer
                      << ", is not inside Form1's client area " << game.Client() << " (" << after
                      << ")";
  const auto transientFor = game.x().LongsProperty(box, "WM_TRANSIENT_FOR");
  EXPECT_TRUE(transientFor && !transientFor->empty() && (*transientFor)[0] == game.form1())
      << "the box is not transient for Form1 (" << after << ")";
  EXPECT_TRUE(game.Running()) << after;
  Point read;
  EXPECT_TRUE(game.PointerConfined(&read))
      << "with the box open the pointer escaped to " << read << " (" << after << ")";

  game.WaitForFocus(box, "the box " + after);
  game.Press(XK_Return);
  game.WaitUntilNoBox("after pressing Enter on the box " + after);
  EXPECT_TRUE(game.Running()) << "the game ended when the box " << after << " was closed";
  EXPECT_TRUE(game.PointerConfinedAfterFocusMove(&read))
      << "after the box closed the pointer escaped to " << read << " (" << after << ")";
}

class TeasingClick : public TrappedGame, public ::testing::WithParamInterface<Tease> {};

TEST_P(TeasingClick, ShowsOneBoxInsideTheCellThatEnterCloses) {
  ClickAndDismiss(game(), GetParam().what, GetParam().at);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, TeasingClick,
    ::testing::Values(Tease{"Label2", {420, 30}}, Tease{"Label3", {420, 120}},
                      Tease{"Label4", {420, 200}}, Tease{"Label5", {420, 260}},
                      Tease{"Picture1", {80, 300}},
                      // The comma's box ends where the picture begins: its last row is Picture1's.
                      Tease{"Picture1 under the comma", {12, 176}}),
    [](const ::testing::TestParamInfo<Tease>& info) {
      std::string name;
      for (const char* c = info.param.what; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

using TeasingClicks = TrappedGame;

TEST_F(TeasingClicks, Label2TeasesAgainOnASecondClick) {
  ASSERT_NO_FATAL_FAILURE(ClickAndDismiss(game(), "Label2 the first time", kLabel2.at));
  ClickAndDismiss(game(), "Label2 the second time", kLabel2.at);
}

// Parts of the scene that take no click: nothing answers and the player stays locked in.
using DeadClicks = TrappedGame;

TEST_F(DeadClicks, BarsTheBlueLineAndTheBackgroundShowNoBox) {
  const Tease dead[] = {{"a bar", {24, 100}},
                        {"the blue line", {352, 300}},
                        {"the background", {250, 300}},
                        {"the background near the bottom", {200, 400}}};
  for (const Tease& spot : dead) {
    game().Click(spot.at);
    const bool box = game().BoxAppearsDuringVigil();
    EXPECT_FALSE(box) << "clicking " << spot.what << " at " << spot.at << " showed a box";
    if (box) {
      game().Press(XK_Return);
      game().WaitUntilNoBox("after dismissing the unexpected box");
    }
    ASSERT_TRUE(game().Running()) << "the game ended after clicking " << spot.what;
    Point read;
    EXPECT_TRUE(game().PointerConfined(&read))
        << "after clicking " << spot.what << " the pointer escaped to " << read;
  }
}

// What is not a left click on an object: another button, or a press and a release that fall on
// different things. Nothing answers, and the button does not let the player out.
using NotClicks = TrappedGame;

TEST_F(NotClicks, OtherButtonsAndSplitPressesDoNothing) {
  const Point background{250, 300};
  struct Gesture {
    const char* what;
    Point press, release;
    unsigned button = 1;
  };
  const Gesture gestures[] = {
      {"a right click on Label2", kLabel2.at, kLabel2.at, 3},
      {"a press on Label2 released on the background", kLabel2.at, background},
      {"a press on the background released on Label2", background, kLabel2.at},
      {"a press on the button released on the background", kEmergencyButton.at, background},
  };
  for (const Gesture& g : gestures) {
    if (g.button == 1) {
      game().Drag(g.press, g.release);
    } else {
      game().Click(g.press, g.button);
    }
    const bool box = game().BoxAppearsDuringVigil();
    EXPECT_FALSE(box) << g.what << " showed a box";
    if (box) {
      game().Press(XK_Return);
      game().WaitUntilNoBox("after dismissing the unexpected box");
    }
    ASSERT_TRUE(game().Running()) << "the game ended after " << g.what;
  }
}

}  // namespace
}  // namespace e2e
