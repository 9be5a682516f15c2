// The screen lock tests' shared steps.
#include "locker_routines.h"

#include <X11/keysym.h>

#include <cstdio>
#include <thread>

#include "run_environment.h"

namespace e2e {

long MsSince(LockClock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(LockClock::now() - start).count());
}

bool PointerLocked(Session& game) {
  if (game.WarpAndRead({0, 0}) != Point{0, 0}) return false;  // still the game's
  return PointerGrabbed(game.x().display());
}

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
  const bool locked = PollUntil(Patience(), [&] {
    if (!running.Running()) return false;
    if (!KeyboardLocked(display) || !PointerLocked(game)) return false;
    lockedMs = MsSince(start);
    return true;
  });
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
  long trapMs = -1;
  const bool back = PollUntil(Patience(), [&] {
    if (!HeldToClientArea(game, &seen)) return false;
    trapMs = MsSince(unlock);
    return true;
  });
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

}  // namespace e2e
