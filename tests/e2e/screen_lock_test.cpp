// A screen locker always locks while the game runs, and the trap is back after the unlock; and
// what the game gives way to is a locker only: another client's warp or absolute motion,
// followed at once by a click, still reaches nothing outside Form1's client area.
#include <X11/extensions/XTest.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "harness.h"
#include "lock_probe.h"
#include "run_environment.h"
#include "scene/geometry.h"
#include "x_input.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// i3lock in the foreground (-n), so its pid is the locker's own.
Child StartLocker(Session& game) {
  return Child::Spawn({"i3lock", "-n"}, GameEnvironment(DisplayString(game.x().display())),
                      game.Dir() + "/i3lock.log");
}

// Waits for the lock to be up and checks that it holds and stays the locker's alone for a while:
// the locker still runs, the keyboard is still its own, and the pointer moves over the whole
// screen (the game holds nothing). Returns the milliseconds from `start` to the lock.
long ExpectLockedSince(Session& game, Child& locker, Clock::time_point start,
                       const std::string& what) {
  Display* display = game.x().display();
  long lockedMs = -1;
  const bool locked = PollUntil(Patience(), [&] {
    if (!locker.Running()) return false;
    if (!KeyboardLocked(display)) return false;
    lockedMs = MsSince(start);
    return true;
  });
  EXPECT_TRUE(locked) << "i3lock " << what << " did not lock: it "
                      << (locker.Running() ? "runs without the keyboard" : "ended") << "\n"
                      << TailOfFile(game.Dir() + "/i3lock.log");
  if (!locked) return -1;
  // A locker that cannot get its grabs gives up within a second or so: it must still be there.
  std::this_thread::sleep_for(2s);
  EXPECT_TRUE(locker.Running()) << "i3lock " << what << " gave up after locking\n"
                                << TailOfFile(game.Dir() + "/i3lock.log");
  EXPECT_TRUE(KeyboardLocked(display)) << "the lock " << what << " lost the keyboard";
  const Point read = game.WarpAndRead({0, 0});
  EXPECT_EQ(read, (Point{0, 0})) << "under the lock " << what
                                 << " the game still holds the pointer";
  return lockedMs;
}

// Ends the locker (the unlock) and returns the milliseconds until the pointer is held to the
// client area again.
long ExpectTrapBackAfter(Session& game, Child& locker, const std::string& what) {
  const Clock::time_point unlock = Clock::now();
  locker.Stop();
  std::string seen;
  long trapMs = -1;
  const bool back = PollUntil(Patience(), [&] {
    if (!HeldToClientArea(game, &seen)) return false;
    trapMs = MsSince(unlock);
    return true;
  });
  EXPECT_TRUE(back) << "after i3lock " << what << " ended the trap did not come back: " << seen;
  return trapMs;
}

void Report(const std::string& what, long lockedMs, long trapMs) {
  std::printf("[ e2e ] i3lock %s: locked %ld ms after its start, trap back %ld ms after its end\n",
              what.c_str(), lockedMs, trapMs);
}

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
  Window box = None;
  if (c.boxOpen) {
    game.Click(kLabel2.at);
    box = game.WaitForOneBox("after clicking Label2");
  }
  const Clock::time_point start = Clock::now();
  Child locker = StartLocker(game);
  const long lockedMs = ExpectLockedSince(game, locker, start, c.what);
  const long trapMs = ExpectTrapBackAfter(game, locker, c.what);
  Report(c.what, lockedMs, trapMs);
  if (c.boxOpen) {
    ASSERT_EQ(game.x().FindBoxes(game.form1()), std::vector<Window>{box});
    game.WaitForFocus(box, "Label2's box after the unlock");
    game.Press(XK_Return);
    game.WaitUntilNoBox("after Enter on Label2's box after the unlock");
  }
  game.Click(kEmergencyButton.at);
  ExpectCleanEnd(game, "after clicking the button after the unlock");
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

  Clock::time_point saverOn{};
  const bool on = PollUntil(Patience(), [&] {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == saverEvents + ScreenSaverNotify &&
          reinterpret_cast<XScreenSaverNotifyEvent&>(event).state == ScreenSaverOn) {
        saverOn = Clock::now();
        return true;
      }
    }
    return false;
  });
  ASSERT_TRUE(on) << "the screen saver did not turn on after `xset s 1 0`";
  Child locker = StartLocker(game());
  const long lockedMs = ExpectLockedSince(game(), locker, saverOn, "started by the screen saver");
  // The player comes back and types the password: the saver turns off before the locker ends.
  ASSERT_EQ(game().RunCommand("xset s off && xset s reset", "xset-off.log"), 0);
  const long trapMs = ExpectTrapBackAfter(game(), locker, "started by the screen saver");
  Report("started by the screen saver (from the saver turning on)", lockedMs, trapMs);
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
  EXPECT_TRUE(PollUntil(Patience(), [&] {
    return game().WarpAndRead({0, 0}) == Point{0, 0};
  })) << "a screen-sized window raised over Form1 did not free the pointer";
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
struct Jump {
  const char* name;
  void (*to)(Display* display, Point root);
};

void PrintTo(const Jump& j, std::ostream* out) { *out << j.name; }

void WarpThere(Display* display, Point root) {
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, root.x, root.y);
}

void MoveThereAbsolutely(Display* display, Point root) {
  XTestFakeMotionEvent(display, DefaultScreen(display), root.x, root.y, CurrentTime);
}

class JumpOutAndClick : public ::testing::TestWithParam<Jump> {};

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
  for (int round = 0; round < kRounds; ++round) {
    GetParam().to(display, target);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
  }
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
                         ::testing::Values(Jump{"WarpByAnotherClient", WarpThere},
                                           Jump{"AbsoluteMotion", MoveThereAbsolutely}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
