/*
 * Holds the helpers and fixture behind the native Wayland tests. Each test gets its own temporary
 * directory and a Desk, starts the game with its pointer confined, and pushes the pointer with the
 * input program. Results are read from the game's trace for positions inside Form1, or from the
 * observer for what happens outside it. TearDown destroys the desk before it deletes the
 * directory, and keeps the directory whenever a test has failed.
 */
#include "native_desk.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "polling.h"
#include "spots.h"

namespace wayland_e2e {
namespace {

using namespace std::chrono_literals;
using desktop::Point;

std::string TestDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelkoria-wn-XXXXXX").string();
  // Returns an empty string when mkdtemp fails.
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace

std::string Show(const std::optional<SurfacePoint>& at) {
  if (!at) return "nowhere over Form1";
  std::ostringstream out;
  out << "(" << at->x << "," << at->y << ")";
  return out.str();
}

bool Near(const std::optional<SurfacePoint>& at, double x, double y) {
  return at && std::abs(at->x - x) <= 1.0 && std::abs(at->y - y) <= 1.0;
}

std::string Tail(const std::string& log) {
  // Keeps the last 4000 bytes with "..." in front. For example, a 10000-byte log gives "..."
  // followed by the bytes from 6000 onward.
  return log.size() > 4000 ? std::string("...").append(log, log.size() - 4000) : log;
}

void NativeDesk::Open(CompositorKind kind, ScreenSetup screen) {
  if (!ThePrograms().native) {
    GTEST_SKIP() << "the game is an X11 client only here: built on FLTK without a Wayland "
                    "backend (Debian 12's FLTK 1.3)";
  }
  // When the skip above happens, desk_ stays null, and TearDown's check of desk_ returns early.
  dir_ = TestDir();
  desk_ = std::make_unique<Desk>(kind, dir_, screen);
  // A non-empty failure text from building the Desk stops the test here.
  ASSERT_EQ(desk_->failure(), "");
}

void NativeDesk::TearDown() {
  if (!desk_) return;
  // The desk is destroyed before its directory is removed or reported.
  desk_.reset();
  if (!HasFailure())
    std::filesystem::remove_all(dir_);
  else
    std::cerr << "[ e2e ] logs kept in " << dir_ << "\n";
}

void NativeDesk::StartTrapped() {
  ASSERT_TRUE(desk_->RestPointerAt(kRestingPointer).has_value())
      << "the observer never saw the pointer";
  ASSERT_TRUE(desk_->StartNativeGame()) << "the compositor never confined the game's pointer\n"
                                        << Tail(desk_->GameLog());
}

// Makes three pushes: into the corner, then back along the horizontal edge, then into the corner
// again, so the held pointer covers the whole edge. For example, (1, 1) expects (481, 416). The
// poll's outcome is not checked; the last trace position, possibly empty, is returned for the
// caller to judge.
std::optional<SurfacePoint> NativeDesk::PushInto(int dx, int dy) {
  EXPECT_TRUE(desk_->PushToCorner(dx, dy));
  EXPECT_TRUE(desk_->PushToCorner(-dx, 0));
  EXPECT_TRUE(desk_->PushToCorner(dx, 0));
  const double x = dx < 0 ? 0 : kClientWidth - 1, y = dy < 0 ? 0 : kClientHeight - 1;
  std::optional<SurfacePoint> at;
  desktop::PollUntil(
      5s,
      [&] {
        at = desk_->NativeTrace().pointer;
        return Near(at, x, y);
      },
      50ms);
  return at;
}

void NativeDesk::ExpectHeldAtEveryEdge() {
  // Only observer events after this count are checked; an empty Describe(since) means none reached
  // it.
  const std::size_t since = desk_->observer().Count();
  const auto topLeft = PushInto(-1, -1);
  EXPECT_TRUE(Near(topLeft, 0, 0)) << "pushed up and left, the pointer stopped at " << Show(topLeft)
                                   << ", not at the client area's corner";
  const auto bottomRight = PushInto(1, 1);
  EXPECT_TRUE(Near(bottomRight, kClientWidth - 1, kClientHeight - 1))
      << "pushed down and right, the pointer stopped at " << Show(bottomRight)
      << ", not at the client area's corner (" << kClientWidth - 1 << "," << kClientHeight - 1
      << ")";
  EXPECT_EQ(desk_->observer().Describe(since), "")
      << "the observer got the pointer while the game held it";
}

bool NativeDesk::WaitUntilConfinedAgain() {
  return desktop::PollUntil(
      10s,
      [&] {
        if (desk_->NativeTrace().confined) return true;
        // Moving one pixel right and back leaves the pointer where it was while still giving the
        // compositor motion to react to.
        desk_->input().Move(1, 0);
        desk_->input().Move(-1, 0);
        return false;
      },
      100ms);
}

void NativeDesk::ClickButtonAndExpectTheEnd() {
  const Point button = desktop::kEmergencyButton.at;
  ASSERT_TRUE(desk_->input().Move(button.x, button.y));
  ASSERT_TRUE(desk_->input().Click());
  const auto status = desk_->WaitGameExit(10s);
  ASSERT_TRUE(status.has_value()) << "the game still runs after a click on the button";
  // The game must have exited normally with status 0, not been killed by a signal.
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  ExpectPointerFree("after the button");
}

void NativeDesk::ExpectPointerFree(const char* after) {
  const std::size_t since = desk_->observer().Count();
  // Pushes down and left. A free pointer should settle within about one pixel of the screen's
  // bottom-left corner, with x at most 1 and y at least kScreenHeight - 2.
  ASSERT_TRUE(desk_->PushToCorner(-1, 1));
  const auto at = desk_->observer().SettledPosition(since, 5s);
  EXPECT_TRUE(at && at->x <= 1 && at->y >= kScreenHeight - 2)
      << "the pointer is not free " << after;
}

}  // namespace wayland_e2e
