// The trap on GNOME's and Plasma's compositors, through Xwayland, as a player meets it: the
// game appears under the resting pointer; the compositor's own pointer (what the observer
// reports once the game is gone) stops at the client area's edges and nowhere else, nothing
// reaches another window meanwhile, the ways out end the game and free the pointer, and after
// another window took the focus and gave it back the trap holds again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "desk.h"
#include "polling.h"
#include "spots.h"

namespace wayland_e2e {
namespace {

using namespace std::chrono_literals;
using desktop::Point;
using desktop::Rect;

// Inside Form1 wherever either compositor places it on a 1024 x 768 screen.
constexpr Point kRestingPointer{300, 300};

// Short: the compositor's socket path inside it must fit in 108 bytes.
std::string TestDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelkoria-wl-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

class WaylandTrap : public ::testing::TestWithParam<CompositorKind> {
 protected:
  void SetUp() override {
    dir_ = TestDir();
    desk_ = std::make_unique<Desk>(GetParam(), dir_);
    ASSERT_EQ(desk_->failure(), "");
  }
  void TearDown() override {
    desk_.reset();
    if (!HasFailure())
      std::filesystem::remove_all(dir_);
    else
      std::cerr << "[ e2e ] logs kept in " << dir_ << "\n";
  }

  // The game started under the resting pointer, with the trap seen to hold at the top-left.
  Rect StartTrapped() {
    const auto rest = desk_->RestPointerAt(kRestingPointer);
    EXPECT_TRUE(rest.has_value()) << "the observer never saw the pointer";
    EXPECT_TRUE(desk_->StartGame().has_value()) << "Form1 did not show\n" << desk_->Describe();
    const auto held = desk_->WaitUntilHeldAtTopLeft();
    EXPECT_TRUE(held.has_value())
        << "the pointer pushed up and left never reached the client area's corner (X reads "
        << desk_->probe().Pointer() << ")\n"
        << desk_->Describe();
    if (!held) return {};
    EXPECT_TRUE(rest && held->client.Contains(*rest))
        << "the pointer rested at " << *rest << ", not over Form1's client area " << held->client;
    std::cout << "[ e2e ] " << Name(GetParam()) << ": held at the client area's corner "
              << held->afterStart.count() << " ms after the game started\n";
    return held->client;
  }

  // Kills the game and returns where the compositor had held its pointer: the observer's first
  // report once the game's window is gone.
  std::optional<Point> KillAndReadHeldPointer(std::size_t since) {
    desk_->KillGame();
    return desk_->observer().NextPosition(since, 10s);
  }

  // After a way out: the pointer goes anywhere, the top-left corner of the screen included.
  void ExpectPointerFree(const char* after) {
    const std::size_t since = desk_->observer().Count();
    ASSERT_TRUE(desk_->PushToCorner(-1, -1));
    // kwin may leave it one pixel short of the screen's corner.
    const auto at = desk_->observer().SettledPosition(since, 5s);
    EXPECT_TRUE(at && at->x <= 1 && at->y <= 1) << "the pointer is not free " << after << "\n"
                                                << desk_->Describe();
  }

  std::string dir_;
  std::unique_ptr<Desk> desk_;
};

struct Stop {
  const char* corner;
  int dx, dy;
  Point (*expected)(const Rect&);
};

// Two corners reach all four edges: each push goes along x, then along y.
Point TopLeft(const Rect& r) { return {r.x, r.y}; }
Point BottomRight(const Rect& r) { return {r.Right(), r.Bottom()}; }

const Stop kStops[] = {{"top-left", -1, -1, TopLeft}, {"bottom-right", 1, 1, BottomRight}};

TEST_P(WaylandTrap, PointerStopsAtEachEdgeOfTheClientAreaAndNothingElseGetsIt) {
  for (const Stop& stop : kStops) {
    SCOPED_TRACE(stop.corner);
    const Rect client = StartTrapped();
    ASSERT_FALSE(HasFailure());
    const std::size_t since = desk_->observer().Count();
    // Into the corner, then along the whole edge and back: nowhere out.
    ASSERT_TRUE(desk_->PushToCorner(stop.dx, stop.dy));
    ASSERT_TRUE(desk_->PushToCorner(-stop.dx, 0));
    ASSERT_TRUE(desk_->PushToCorner(stop.dx, 0));
    EXPECT_EQ(desk_->observer().Describe(since), "")
        << "the observer got the pointer while the game held it";
    EXPECT_EQ(KillAndReadHeldPointer(desk_->observer().Count()), stop.expected(client))
        << "client area " << client << "\n"
        << desk_->Describe();
  }
}

TEST_P(WaylandTrap, CommaOnTheEdgeIsReachedAndEndsTheGame) {
  const Rect client = StartTrapped();
  ASSERT_FALSE(HasFailure());
  // From the client area's top-left pixel to the comma.
  ASSERT_TRUE(desk_->input().Move(desktop::kLabel1.at.x, desktop::kLabel1.at.y));
  ASSERT_TRUE(desk_->input().Click());
  std::vector<Window> boxes;
  ASSERT_TRUE(desktop::PollUntil(10s,
                                 [&] {
                                   boxes = desk_->probe().FindBoxes(*desk_->Form1());
                                   return boxes.size() == 1;
                                 }))
      << "no box after clicking the comma (client area " << client << ")\n"
      << desk_->Describe();
  ASSERT_TRUE(desktop::PollUntil(10s, [&] { return desk_->probe().HasFocus(boxes[0]); }))
      << "the comma's box never took the focus";
  // Pressed again while the game runs: the compositor may hand the keyboard to the new box a
  // moment after X says it has the focus.
  std::optional<int> status;
  for (int press = 0; press < 5 && !status; ++press) {
    ASSERT_TRUE(desk_->input().Key(kEnterKey));
    status = desk_->WaitGameExit(2s);
  }
  ASSERT_TRUE(status.has_value()) << "the game still runs after Enter on the comma's box";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  ExpectPointerFree("after the comma's box");
}

TEST_P(WaylandTrap, ButtonEndsTheGameAndFreesThePointer) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  const Point button = desktop::kEmergencyButton.at;
  ASSERT_TRUE(desk_->input().Move(button.x, button.y));
  ASSERT_TRUE(desk_->input().Click());
  const auto status = desk_->WaitGameExit(10s);
  ASSERT_TRUE(status.has_value()) << "the game still runs after a click on the button\n"
                                  << desk_->Describe();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  ExpectPointerFree("after the button");
}

// Another window takes the focus (the compositor then lets the pointer go: its policy) and
// goes away again; the trap holds, exactly, once the pointer is back over the game.
TEST_P(WaylandTrap, HoldsAgainAfterAnotherWindowHadTheFocus) {
  const Rect client = StartTrapped();
  ASSERT_FALSE(HasFailure());
  desk_->StartOtherWindow();
  ASSERT_TRUE(desktop::PollUntil(10s, [&] { return !desk_->probe().HasFocus(*desk_->Form1()); }))
      << "the new window did not take the focus";
  desk_->StopOtherWindow();
  ASSERT_TRUE(desktop::PollUntil(10s, [&] { return desk_->probe().HasFocus(*desk_->Form1()); }))
      << "the focus did not come back to Form1\n"
      << desk_->Describe();
  // Back over the game, wherever the pointer went meanwhile.
  ASSERT_TRUE(desk_->PushToCorner(-1, -1));
  ASSERT_TRUE(desk_->input().Move(client.x + client.width / 2, client.y + client.height / 2));
  for (const Stop& stop : kStops) {
    ASSERT_TRUE(desk_->PushToCorner(stop.dx, stop.dy));
  }
  ASSERT_TRUE(desk_->PushToCorner(-1, -1));
  EXPECT_EQ(KillAndReadHeldPointer(desk_->observer().Count()), (Point{client.x, client.y}))
      << "client area " << client << "\n"
      << desk_->Describe();
}

INSTANTIATE_TEST_SUITE_P(Compositors, WaylandTrap,
                         ::testing::Values(CompositorKind::Mutter, CompositorKind::Kwin),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace wayland_e2e
