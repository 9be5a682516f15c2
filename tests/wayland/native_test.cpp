// The game as a native Wayland client on GNOME's and Plasma's compositors: the compositor
// confines Form1's own surface to the client area. Read from inside, by the game's own protocol
// trace (where the compositor reports the pointer over Form1, in logical pixels), and from
// outside, by the observer, which nothing may reach while the game holds the pointer.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "native_desk.h"
#include "polling.h"
#include "spots.h"

namespace wayland_e2e {
namespace {

using namespace std::chrono_literals;
using desktop::Point;

class NativeTrap : public NativeDesk, public ::testing::WithParamInterface<CompositorKind> {
 protected:
  void SetUp() override { Open(GetParam(), {}); }
};

// The screen scaled, whole and fractional: Form1 keeps its logical size, and the confinement its
// exact edges. mutter at fractional scales only with the features Debian turns on for GNOME.
// Not mutter 48 at 1.25, nor at 3 without the features: there a push walks out of any client
// confined to its own surface, the benchmark's minimal one included (docs/desktops.md).
struct Scaled {
  CompositorKind kind;
  ScreenSetup screen;
};

class NativeTrapScaled : public NativeDesk, public ::testing::WithParamInterface<Scaled> {
 protected:
  void SetUp() override { Open(GetParam().kind, GetParam().screen); }
};

TEST_P(NativeTrapScaled, PointerStopsAtEachEdgeAndTheButtonFreesIt) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  // Drawn at the screen's whole scale, which the compositor then shows pixel for pixel; at a
  // fractional one at the whole scale the compositor gives its output (FLTK 1.4 draws at no
  // fractional scale), which it then scales.
  const double scale = GetParam().screen.scale;
  const GameTrace trace = desk_->NativeTrace();
  if (scale == std::floor(scale)) {
    EXPECT_EQ(trace.bufferScale, static_cast<int>(scale));
  }
  EXPECT_EQ(trace.bufferWidth, kClientWidth * trace.bufferScale);
  EXPECT_EQ(trace.bufferHeight, kClientHeight * trace.bufferScale);
  ExpectHeldAtEveryEdge();
  ASSERT_TRUE(Near(PushInto(-1, -1), 0, 0));
  ClickButtonAndExpectTheEnd();
}

INSTANTIATE_TEST_SUITE_P(Scales, NativeTrapScaled,
                         ::testing::Values(Scaled{CompositorKind::Mutter, {2.0, false}},
                                           Scaled{CompositorKind::Mutter, {1.5, true}},
                                           Scaled{CompositorKind::Mutter, {1.75, true}},
                                           Scaled{CompositorKind::Mutter, {2.0, true}},
                                           Scaled{CompositorKind::Mutter, {3.0, true}},
                                           Scaled{CompositorKind::Kwin, {1.25}},
                                           Scaled{CompositorKind::Kwin, {1.5}},
                                           Scaled{CompositorKind::Kwin, {1.75}},
                                           Scaled{CompositorKind::Kwin, {2.0}},
                                           Scaled{CompositorKind::Kwin, {3.0}}),
                         [](const auto& info) {
                           const Scaled& p = info.param;
                           std::ostringstream name;
                           name << Name(p.kind) << "_x" << std::lround(p.screen.scale * 100);
                           if (p.kind == CompositorKind::Mutter)
                             name << (p.screen.mutterFeatures ? "_features" : "_plain");
                           return name.str();
                         });

TEST_P(NativeTrap, PointerStopsAtEachEdgeOfTheClientAreaAndNothingElseGetsIt) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  ExpectHeldAtEveryEdge();
}

// Named as the desktop knows the game (its entry and icon), and of one size only.
TEST_P(NativeTrap, WindowIsNamedForTheDesktopAndFixedInSize) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  const GameTrace trace = desk_->NativeTrace();
  EXPECT_EQ(trace.title, "Zelkoria");
  EXPECT_EQ(trace.appId, "io.github.zelkoria.Zelkoria");
  // With decorations drawn by the client, the window's size holds its title bar too.
  EXPECT_EQ(trace.minWidth, kClientWidth);
  EXPECT_GE(trace.minHeight, kClientHeight);
  EXPECT_EQ(trace.maxWidth, trace.minWidth);
  EXPECT_EQ(trace.maxHeight, trace.minHeight);
}

TEST_P(NativeTrap, ButtonEndsTheGameAndFreesThePointer) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(Near(PushInto(-1, -1), 0, 0));
  ClickButtonAndExpectTheEnd();
}

// The comma's box is up, drawn in Form1: the game underneath takes no click, the pointer stays
// held to the client area, and Enter on the box's OK ends the game.
TEST_P(NativeTrap, CommaBoxKeepsThePointerAndItsOkEndsTheGame) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(Near(PushInto(-1, -1), 0, 0));
  ASSERT_TRUE(desk_->input().Move(desktop::kLabel1.at.x, desktop::kLabel1.at.y));
  ASSERT_TRUE(desk_->input().Click());
  // The box waits for its OK: a click on the button, outside the box, is the game's no more.
  const Point button = desktop::kEmergencyButton.at;
  ASSERT_TRUE(
      desk_->input().Move(button.x - desktop::kLabel1.at.x, button.y - desktop::kLabel1.at.y));
  ASSERT_TRUE(desk_->input().Click());
  ASSERT_FALSE(desk_->WaitGameExit(1s).has_value())
      << "the game ended at a click on the button: no box was up";
  ExpectHeldAtEveryEdge();
  std::optional<int> status;
  for (int press = 0; press < 5 && !status; ++press) {
    ASSERT_TRUE(desk_->input().Key(kEnterKey));
    status = desk_->WaitGameExit(2s);
  }
  ASSERT_TRUE(status.has_value()) << "the game still runs after Enter on the comma's box";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  ExpectPointerFree("after the comma's box");
}

// Another window takes the focus: the compositor lets the pointer go (its rule). Once it is gone
// and the pointer is back over the game, the trap holds exactly again.
TEST_P(NativeTrap, HoldsAgainAfterAnotherWindowHadTheFocus) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  desk_->StartOtherWindow();
  ASSERT_TRUE(desktop::PollUntil(10s, [&] { return !desk_->NativeTrace().confined; }))
      << "the game still holds the pointer with another window in front";
  desk_->StopOtherWindow();
  ASSERT_TRUE(WaitUntilConfinedAgain()) << "the trap did not come back with the focus\n"
                                        << Tail(desk_->GameLog());
  ExpectHeldAtEveryEdge();
}

INSTANTIATE_TEST_SUITE_P(Compositors, NativeTrap,
                         ::testing::Values(CompositorKind::Mutter, CompositorKind::Kwin),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace wayland_e2e
