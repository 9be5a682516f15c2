// A screen locker always locks while the game runs, and the trap is back after the unlock; and
// what the game gives way to is a locker only: another client's warp or absolute motion,
// followed at once by a click, still reaches nothing outside Form1's client area.
#include <X11/extensions/scrnsaver.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

#include "harness.h"
#include "locker_routines.h"
#include "scene/geometry.h"
#include "x_input.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// i3lock in the foreground (-n), so its pid is the locker's own.
const Locker kI3lock{"i3lock", {"i3lock", "-n"}};

struct LockCase {
  const char* name;
  const char* what;
  bool boxOpen;
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class ScreenLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(ScreenLock, ALockerStartedWhileTheGameRunsLocksAndTheTrapComesBackAfterTheUnlock) {
  if (GetOptions().wine) GTEST_SKIP() << "the Windows program's lock screen is another desktop";
  const LockCase& c = GetParam();
  Session game;
  game.Start();
  game.WaitUntilImprisoned();
  LockAndUnlock(game, kI3lock, c.what, c.boxOpen);
}

INSTANTIATE_TEST_SUITE_P(When, ScreenLock,
                         ::testing::Values(LockCase{"Trapped", "started while trapped", false},
                                           LockCase{"WithATeasingBoxOpen",
                                                    "started with a box open", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lockers are the Linux program's: the Windows program's lock screen is another desktop.
class LockWhileTrapped : public TrappedGame {
 protected:
  LockWhileTrapped() : TrappedGame(Program::Linux) {}
};

// Idle lockers are started when the server's screen saver turns on, as xss-lock does: here the
// test is that launcher.
TEST_F(LockWhileTrapped, ALockerStartedWhenTheScreenSaverTurnsOnLocks) {
  Display* display = game().x().display();
  int saverEvents = 0, saverErrors = 0;
  ASSERT_TRUE(XScreenSaverQueryExtension(display, &saverEvents, &saverErrors))
      << "the X server has no screen saver extension";
  XScreenSaverSelectInput(display, game().x().root(), ScreenSaverNotifyMask);
  ASSERT_EQ(game().RunCommand("xset s 1 0", "xset.log"), 0);

  LockClock::time_point saverOn{};
  const bool on = PollUntil(Patience(), [&] {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == saverEvents + ScreenSaverNotify &&
          reinterpret_cast<XScreenSaverNotifyEvent&>(event).state == ScreenSaverOn) {
        saverOn = LockClock::now();
        return true;
      }
    }
    return false;
  });
  ASSERT_TRUE(on) << "the screen saver did not turn on after `xset s 1 0`";
  Child locker = StartLocker(game(), kI3lock);
  const long lockedMs =
      ExpectLockedSince(game(), locker, kI3lock, saverOn, "started by the screen saver");
  // The player comes back and types the password: the saver turns off before the locker ends.
  ASSERT_EQ(game().RunCommand("xset s off && xset s reset", "xset-off.log"), 0);
  const long trapMs = ExpectTrapBackAfter(game(), locker, kI3lock, "started by the screen saver");
  ReportLock(kI3lock.name, "started by the screen saver (from the saver turning on)", lockedMs,
             trapMs);
  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button after the unlock");
}

// A screen-sized override-redirect window kept at the bottom of the stack (mutter's guard window
// is one) covers nothing of Form1 and locks nothing: the pointer stays held. Raised over Form1, as
// a locker's is, it frees the pointer; lowered again, the trap is back.
TEST_F(LockWhileTrapped, OnlyAScreenSizedWindowAboveFormOneCountsAsALock) {
  Display* display = game().x().display();
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  const Window cover = XCreateWindow(display, game().x().root(), 0, 0, 1024, 768, 0, CopyFromParent,
                                     InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
  XLowerWindow(display, cover);
  XMapWindow(display, cover);
  XSync(display, False);
  std::string seen;
  // A game that took it for a lock lets go within milliseconds: held for a whole second, it did
  // not.
  bool held = true;
  for (int look = 0; look < 20 && held; ++look) {
    held = HeldToClientArea(game(), &seen);
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(held) << "a screen-sized window below Form1: " << seen;

  XRaiseWindow(display, cover);
  XSync(display, False);
  const auto freed = [&] { return game().WarpAndRead({0, 0}) == Point{0, 0}; };
  EXPECT_TRUE(PollUntil(Patience(), freed))
      << "a screen-sized window raised over Form1 did not free the pointer";
  XLowerWindow(display, cover);
  XSync(display, False);
  EXPECT_TRUE(PollUntil(Patience(), [&] { return HeldToClientArea(game(), &seen); }))
      << "once the window went below Form1 again the trap did not come back: " << seen;
  XDestroyWindow(display, cover);
  XSync(display, False);
  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button");
}

// Another client's jump of the pointer toward a window outside, with a click sent right after it:
// the pointer never gets there, so the window never hears a button. Below Form1, under a bare
// part of its client area, so the clicks that land on the edge answer nothing.
struct JumpCase {
  const char* name;
  Jump jump;
};

void PrintTo(const JumpCase& j, std::ostream* out) { *out << j.name; }

class JumpOutAndClick : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpOutAndClick, AClickRightAfterAJumpOutOfTheClientAreaReachesNothingOutside) {
  Session game;
  game.Start();
  game.WaitUntilImprisoned();
  const Rect client = game.Client();
  const std::optional<Rect> outer = game.x().OuterRect(game.form1());
  ASSERT_TRUE(outer.has_value());
  const int below = outer->Bottom() + 1, screenHeight = 768;
  ASSERT_LE(below + 20, screenHeight) << "no room below Form1 for a window outside it: " << *outer;
  const Point edge{200, kClientHeight - 1};  // where the clamped pointer clicks
  ASSERT_FALSE(zelkoria::scene::HitTest(edge.x, edge.y).has_value()) << edge << " takes clicks";

  Display* display = game.x().display();
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = ButtonPressMask | ButtonReleaseMask;
  const Window outside = XCreateWindow(
      display, game.x().root(), 0, below, 1024, static_cast<unsigned>(screenHeight - below), 0,
      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  XMapRaised(display, outside);
  XSync(display, False);

  const Point target{client.x + edge.x, (below + screenHeight) / 2};
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) JumpAndClick(display, target, GetParam().jump);
  XSync(display, False);
  const Point read = game.x().Pointer();
  int heard = 0;
  XEvent event;
  while (XCheckWindowEvent(display, outside, ButtonPressMask | ButtonReleaseMask, &event)) {
    if (event.type == ButtonPress) ++heard;
  }
  XDestroyWindow(display, outside);
  XSync(display, False);
  EXPECT_EQ(heard, 0) << heard << " of " << kRounds << " clicks sent right after a "
                      << GetParam().name << " toward " << target << " landed outside Form1";
  EXPECT_TRUE(client.Contains(read)) << "the pointer ended at " << read << ", outside " << client;
  ASSERT_TRUE(game.Running()) << "the clicks on the client area's bare edge ended the game";
  EXPECT_TRUE(game.x().FindBoxes(game.form1()).empty())
      << "the clicks on the client area's bare edge opened a box";
  game.Click(kEmergencyButton.at);
  ExpectCleanEnd(game, "after clicking the button after the jumps");
}

INSTANTIATE_TEST_SUITE_P(Jumps, JumpOutAndClick,
                         ::testing::Values(JumpCase{"WarpByAnotherClient", Jump::Warp},
                                           JumpCase{"AbsoluteMotion", Jump::AbsoluteMotion}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
