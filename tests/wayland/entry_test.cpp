// The first entry on Wayland: the game loads while the pointer rests away from it, and the
// player's hand then brings the pointer over the client area from that side, across the frame
// (or the title bar) on the way. A quarter of a second after the pointer came over the client
// area it already stops at the client area's edge, and no other client hears it. One launch per
// row: each side of entry meets a fresh compositor.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "desk.h"
#include "polling.h"
#include "protocol_trace.h"

namespace wayland_e2e {
namespace {

using namespace std::chrono_literals;
using desktop::Point;
using desktop::Rect;

// The player pushes this long after the pointer came over the client area.
constexpr auto kPushAfterEntry = 250ms;
// A hand's motion: pixels per step on the way in.
constexpr int kStride = 8;
// Where the way in crosses the frame (the title bar from above), the hand rests this long, as a
// hand slowing down to aim does: the compositor's pointer is then on Form1's surface, outside
// the client area, for a while before it comes over the client area.
constexpr auto kRestOnFrame = 1s;

struct Side {
  const char* name;
  Point rest;  // on a 1024 x 768 screen, outside Form1 wherever it is placed
  int dx, dy;  // towards that side: the push back
};

const Side kSides[] = {
    {"TopLeft", {0, 0}, -1, -1},        {"Top", {512, 0}, 0, -1},
    {"TopRight", {1023, 0}, 1, -1},     {"Right", {1023, 384}, 1, 0},
    {"BottomRight", {1023, 767}, 1, 1}, {"Bottom", {512, 767}, 0, 1},
    {"BottomLeft", {0, 767}, -1, 1},    {"Left", {0, 384}, -1, 0},
};

std::string TestDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelkoria-wl-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

class WaylandEntry : public ::testing::TestWithParam<std::tuple<CompositorKind, Side>> {
 protected:
  void SetUp() override {
    dir_ = TestDir();
    desk_ = std::make_unique<Desk>(std::get<0>(GetParam()), dir_);
    ASSERT_EQ(desk_->failure(), "");
  }
  // A traced run (WAYLAND_DEBUG=server: the compositor's protocol in its log) keeps its logs.
  void TearDown() override {
    desk_.reset();
    if (!HasFailure() && std::getenv("WAYLAND_DEBUG") == nullptr)
      std::filesystem::remove_all(dir_);
    else
      std::cerr << "[ e2e ] logs kept in " << dir_ << "\n";
  }

  std::string dir_;
  std::unique_ptr<Desk> desk_;
};

// The observer's reports after it lost the pointer to Form1's frame, from `since`.
std::string HeardAfterLeaving(PointerObserver& observer, std::size_t since) {
  const auto events = observer.Events();
  std::size_t i = since;
  while (i < events.size() && events[i].what != "leave") ++i;
  return i + 1 < events.size() ? observer.Describe(i + 1) : "";
}

TEST_P(WaylandEntry, PushAQuarterSecondAfterEnteringStopsAtTheEdgeUnheard) {
  const auto& [kind, side] = GetParam();
  const auto rest = desk_->RestPointerAt(side.rest);
  ASSERT_TRUE(rest.has_value()) << "the observer never saw the pointer";
  const std::size_t beforeStart = desk_->observer().Count();
  const auto client = desk_->StartGameAside();
  ASSERT_TRUE(client.has_value()) << "Form1 did not show with the focus and X's pointer\n"
                                  << desk_->Describe();
  ASSERT_FALSE(client->Contains(*rest)) << "Form1 " << *client << " came under the pointer";
  ASSERT_FALSE(desk_->observer().LeftSince(beforeStart, 0ms))
      << "the pointer was over Form1 before the hand moved\n"
      << desk_->Describe();
  const Rect frame = desk_->probe().OuterRect(*desk_->Form1()).value_or(Rect{});

  // In a straight line to the middle of the client area, a stride at a time.
  const Point middle{client->x + client->width / 2, client->y + client->height / 2};
  const int steps =
      (std::max(std::abs(middle.x - rest->x), std::abs(middle.y - rest->y)) + kStride - 1) /
      kStride;
  Point at = *rest;
  std::optional<std::chrono::steady_clock::time_point> entered;
  bool rested = false;
  for (int step = 1; step <= steps; ++step) {
    const Point next{rest->x + (middle.x - rest->x) * step / steps,
                     rest->y + (middle.y - rest->y) * step / steps};
    ASSERT_TRUE(desk_->input().Move(next.x - at.x, next.y - at.y));
    at = next;
    if (!rested && frame.Contains(at) && !client->Contains(at)) {
      rested = true;
      std::this_thread::sleep_for(kRestOnFrame);
    }
    if (!entered && client->Contains(at)) entered = std::chrono::steady_clock::now();
  }
  ASSERT_TRUE(entered.has_value());
  std::this_thread::sleep_until(*entered + kPushAfterEntry);
  const auto pushedAfter = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - *entered);
  ASSERT_TRUE(desk_->PushToCorner(side.dx, side.dy));

  EXPECT_EQ(HeardAfterLeaving(desk_->observer(), beforeStart), "")
      << "the observer got the pointer after it came over Form1 (client area " << *client << ")\n"
      << desk_->Describe();
  const std::size_t since = desk_->observer().Count();
  desk_->KillGame();
  const auto held = desk_->observer().NextPosition(since, 10s);
  // With the compositor's protocol trace, how soon the confinement held.
  const auto trapped =
      TrapAfterEntry(dir_ + "/compositor.log",
                     Rect{client->x - frame.x, client->y - frame.y, client->width, client->height});
  std::cout << "[ wayland ] entry " << Name(kind) << " " << side.name << ": client area " << *client
            << " (frame " << frame << "), pushed " << pushedAfter.count() << " ms after entering"
            << (rested ? " (rested on the frame first)" : "");
  if (held) {
    std::cout << ", held at " << *held;
  } else {
    std::cout << ", not held (it got out)";
  }
  if (trapped) {
    std::cout << "; confinement held " << trapped->count() << " ms after entering";
  } else if (std::getenv("WAYLAND_DEBUG") != nullptr) {
    std::cout << "; confinement never held after entering";
  }
  std::cout << "\n";
  ASSERT_TRUE(held.has_value()) << "the observer never saw the pointer again";
  // On the edge pushed towards, anywhere along it: Xwayland's brief lock at each entry may drop
  // a few motions of the way in.
  const bool onEdge = client->Contains(*held) &&
                      (side.dx == 0 || held->x == (side.dx < 0 ? client->x : client->Right())) &&
                      (side.dy == 0 || held->y == (side.dy < 0 ? client->y : client->Bottom()));
  EXPECT_TRUE(onEdge) << "held at " << *held << ", not on the client area's " << side.name
                      << " edge (client area " << *client << ")\n"
                      << desk_->Describe();
}

INSTANTIATE_TEST_SUITE_P(Sides, WaylandEntry,
                         ::testing::Combine(::testing::Values(CompositorKind::Mutter,
                                                              CompositorKind::Kwin),
                                            ::testing::ValuesIn(kSides)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace wayland_e2e
