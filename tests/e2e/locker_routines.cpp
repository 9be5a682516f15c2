// The screen lock tests' shared steps.
#include "locker_routines.h"

#include <X11/keysym.h>

#include <cstdio>
#include <thread>

#include "run_environment.h"
#include "x_input.h"

namespace e2e {

long MsSince(LockClock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(LockClock::now() - start).count());
}

bool PointerLocked(Session& game) {
  if (game.WarpAndRead({0, 0}) != Point{0, 0}) return false;  // still the game's
  return PointerGrabbed(game.x().display());
}

namespace {

// Waits until the pointer is held to the client area; the milliseconds since `since`, or -1.
long MsUntilHeld(Session& game, LockClock::time_point since, std::string* seen) {
  long ms = -1;
  PollUntil(Patience(), [&] {
    if (!HeldToClientArea(game, seen)) return false;
    ms = MsSince(since);
    return true;
  });
  return ms;
}

}  // namespace

Child StartLocker(Session& game, const Locker& locker) {
  return Child::Spawn(locker.argv, GameEnvironment(DisplayString(game.x().display())),
                      game.Dir() + "/" + locker.name + ".log");
}

long ExpectLockedSince(Session& game, Child& running, const Locker& locker,
                       LockClock::time_point start, const std::string& what) {
  using namespace std::chrono_literals;
  Display* display = game.x().display();
  const std::string log = game.Dir() + "/" + locker.name + ".log";
  long lockedMs = -1;
  // A locker that has ended locks nothing: no use waiting on.
  PollUntil(Patience(), [&] {
    if (!running.Running()) return true;
    if (!KeyboardLocked(display) || !PointerLocked(game)) return false;
    lockedMs = MsSince(start);
    return true;
  });
  const bool locked = lockedMs >= 0;
  EXPECT_TRUE(locked) << locker.name << " " << what << " did not lock: it "
                      << (running.Running() ? "runs without the keyboard" : "ended") << "\n"
                      << TailOfFile(log);
  if (!locked) return -1;
  // A locker that cannot get its grabs gives up within a second or so: it must still be there.
  std::this_thread::sleep_for(2s);
  EXPECT_TRUE(running.Running()) << locker.name << " " << what << " gave up after locking\n"
                                 << TailOfFile(log);
  EXPECT_TRUE(KeyboardLocked(display)) << "the lock " << what << " lost the keyboard";
  EXPECT_TRUE(PointerLocked(game)) << "the lock " << what << " lost the pointer";
  return lockedMs;
}

long ExpectTrapBackAfter(Session& game, Child& running, const Locker& locker,
                         const std::string& what) {
  const LockClock::time_point unlock = LockClock::now();
  running.Stop();
  std::string seen;
  const long trapMs = MsUntilHeld(game, unlock, &seen);
  const bool back = trapMs >= 0;
  EXPECT_TRUE(back) << "after " << locker.name << " " << what
                    << " ended the trap did not come back: " << seen;
  return trapMs;
}

void ReportLock(const std::string& locker, const std::string& way, long lockedMs, long trapMs) {
  std::printf("[ e2e ] lock %s | %s | %s | start->lock %ld ms | end->trap %ld ms\n", locker.c_str(),
              way.c_str(), GetOptions().wine ? "Wine" : "Linux", lockedMs, trapMs);
}

void LockAndUnlock(Session& game, const Locker& locker, const std::string& what, bool boxOpen) {
  Window box = None;
  if (boxOpen) {
    game.Click(kLabel2.at);
    box = game.WaitForOneBox("after clicking Label2");
  }
  const LockClock::time_point start = LockClock::now();
  Child running = StartLocker(game, locker);
  const long lockedMs = ExpectLockedSince(game, running, locker, start, what);
  const long trapMs = ExpectTrapBackAfter(game, running, locker, what);
  ReportLock(locker.name, what, lockedMs, trapMs);
  if (boxOpen) {
    ASSERT_EQ(game.x().FindBoxes(game.form1()), std::vector<Window>{box});
    game.WaitForFocus(box, "Label2's box after the unlock");
    game.Press(XK_Return);
    game.WaitUntilNoBox("after Enter on Label2's box after the unlock");
  }
  game.Click(kEmergencyButton.at);
  ExpectCleanEnd(game, "after clicking the button after the unlock");
}

const std::optional<LockerAccount>& RunLockerAccount(std::string* whyNot) {
  static std::string why;
  static const std::optional<LockerAccount> account = EnsureLockerAccount(&why);
  *whyNot = why;
  return account;
}

std::string WhyNotWithAccount(Program only) {
  if (only != Program::Either && (only == Program::Windows) != GetOptions().wine) {
    return std::string("the case is for the ") + (GetOptions().wine ? "Linux" : "Windows") +
           " program";
  }
  std::string why;
  return RunLockerAccount(&why) ? "" : why;
}

long ExpectSaverLocked(Session& game, MateScreensaver& saver, LockClock::time_point start,
                       const std::string& way) {
  Display* display = game.x().display();
  long lockMs = -1;
  const bool locked = PollUntil(kSaverTries, [&] {
    if (!saver.Locked(display)) return false;
    lockMs = MsSince(start);
    return true;
  });
  EXPECT_TRUE(locked) << "mate-screensaver " << way << " did not lock within "
                      << kSaverTries.count() << " s: "
                      << (saver.Shown(display) ? "its window is up without the keyboard"
                                               : "nothing shown")
                      << "\n"
                      << saver.Logs();
  if (!locked) return -1;
  const bool lost = PollUntil(Vigil(), [&] { return !saver.Locked(display); });
  EXPECT_FALSE(lost) << "the lock " << way << " was lost soon after it came up";
  EXPECT_EQ(game.WarpAndRead({0, 0}), (Point{0, 0}))
      << "under the lock " << way << " the game still holds the pointer";
  return lockMs;
}

long ExpectTrapBackAfterPassword(Session& game, MateScreensaver& saver, const std::string& way) {
  using namespace std::chrono_literals;
  Display* display = game.x().display();
  if (const auto fault = saver.TypePassword(display)) {
    ADD_FAILURE() << "unlocking the lock " << way << ": " << *fault;
    return -1;
  }
  // The unlock is the moment the screensaver lets the keyboard go, which is what the game
  // hears; its window goes after. Looked for often, so the time to the trap is not rounded up.
  LockClock::time_point unlock{};
  const bool unlocked = PollUntil(
      Patience(),
      [&] {
        if (KeyboardLocked(display)) return false;
        unlock = LockClock::now();
        return true;
      },
      5ms);
  EXPECT_TRUE(unlocked) << "the password typed did not unlock the lock " << way << "\n"
                        << saver.Logs();
  if (!unlocked) return -1;
  if (GetOptions().wine) {
    // The screensaver lets the keyboard go before its window goes, and on a busy machine the
    // window may still cover the game for a moment: a move made then is over that window, the
    // game never hears of it, and the looks below warp the pointer away from the game. The
    // hand reaches the game once the window is gone.
    EXPECT_TRUE(PollUntil(
        Patience(), [&] { return !saver.Shown(display); }, 5ms))
        << "the screensaver's window stayed up after the unlock " << way;
    // A hand's move across the game: a few motions, not one jump.
    for (const Point at : {Point{160, 200}, Point{200, 200}, Point{240, 200}}) {
      FakeMotion(display, game.ToRoot(at));
    }
  }
  std::string seen;
  const long trapMs = MsUntilHeld(game, unlock, &seen);
  const bool back = trapMs >= 0;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  EXPECT_TRUE(back) << "after the unlock " << way << " the trap did not come back: " << seen
                    << "; the keyboard focus is on 0x" << std::hex << focus << std::dec
                    << (game.x().HasFocus(game.form1()) ? " (Form1's)" : " (not Form1's)");
  EXPECT_TRUE(PollUntil(Patience(), [&] { return !saver.Shown(display); }))
      << "the screensaver's window stayed up after the unlock " << way;
  return trapMs;
}

void ExpectButtonEnds(Session& game, const std::string& way) {
  ASSERT_TRUE(game.Running()) << "the game ended during the lock " << way;
  game.Click(kEmergencyButton.at);
  ExpectCleanEnd(game, "after clicking the button after the lock " + way);
}

}  // namespace e2e
