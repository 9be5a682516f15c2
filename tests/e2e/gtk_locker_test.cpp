// A screen locker of the GTK kind, mate-screensaver, locks while the game runs: started from a
// desktop's lock key, and by an idle timer once the player has left the game alone. It grabs
// pointer and keyboard together, all or nothing, about once a second for several seconds, and
// shows its window only once it holds both, so it locks only if the game lets the pointer go
// meanwhile. Each case: the lock is up (another client's keyboard grab is refused) and stays the
// locker's, the password typed into its dialog unlocks it, the trap is back, and the button ends
// the game. The screensaver runs as an ordinary user on a session bus of its own.
#include <X11/keysym.h>

#include <chrono>
#include <memory>

#include "confine/give_way.h"
#include "harness.h"
#include "lock_hotkey.h"
#include "lock_probe.h"
#include "locker_account.h"
#include "locker_routines.h"
#include "mate_screensaver.h"
#include "x_input.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = LockClock;

// The key the test's key daemon holds, as a desktop holds its lock key.
constexpr KeySym kLockKey = XK_Pause;

class GtkLocker : public ::testing::Test {
 protected:
  static std::string WhyNot(Program only) { return WhyNotWithAccount(only); }

  // The game started and trapped, then the screensaver started on its display.
  void StartTrappedWithScreensaver() {
    game_ = std::make_unique<Session>();
    game_->Start();
    game_->WaitUntilImprisoned();
    StartScreensaver();
  }

  void StartScreensaver() {
    std::string why;
    saver_ = std::make_unique<MateScreensaver>(*RunLockerAccount(&why),
                                               DisplayString(game_->x().display()), game_->Dir());
  }

  void TearDown() override {
    hotkey_.reset();
    saver_.reset();
    game_.reset();
  }

  Session& game() { return *game_; }
  MateScreensaver& saver() { return *saver_; }
  Display* display() { return game_->x().display(); }

  long ExpectLocked(Clock::time_point start, const std::string& way) {
    return ExpectSaverLocked(*game_, *saver_, start, way);
  }
  long ExpectTrapBackAfterUnlock(const std::string& way) {
    return ExpectTrapBackAfterPassword(*game_, *saver_, way);
  }
  void ExpectButtonEndsTheGame(const std::string& way) { ExpectButtonEnds(*game_, way); }

  std::unique_ptr<Session> game_;
  std::unique_ptr<MateScreensaver> saver_;
  std::unique_ptr<LockHotkey> hotkey_;
};

// The tools work: with no game, the screensaver locks when told and unlocks with the password.
TEST_F(GtkLocker, MateScreensaverAloneLocksAndUnlocks) {
  if (const std::string why = WhyNot(Program::Linux); !why.empty()) GTEST_SKIP() << why;
  game_ = std::make_unique<Session>();
  StartScreensaver();
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(saver().AskToLock()) << saver().Logs();
  long lockMs = -1;
  ASSERT_TRUE(PollUntil(kSaverTries,
                        [&] {
                          if (!saver().Locked(display())) return false;
                          lockMs = MsSince(start);
                          return true;
                        }))
      << "mate-screensaver did not lock with no game running\n"
      << saver().Logs();
  ASSERT_EQ(saver().TypePassword(display()), std::nullopt);
  EXPECT_TRUE(PollUntil(Patience(),
                        [&] { return !saver().Shown(display()) && !KeyboardLocked(display()); }))
      << "the password typed did not unlock\n"
      << saver().Logs();
  EXPECT_TRUE(saver().Running()) << "mate-screensaver ended at the unlock\n" << saver().Logs();
  ReportLock("mate-screensaver", "told to lock, no game running", lockMs, -1);
}

// A desktop's lock key: its key daemon's passive grab takes the keyboard while the key is down,
// then the daemon tells the screensaver to lock.
TEST_F(GtkLocker, FromALockKeyWhileTrapped) {
  if (const std::string why = WhyNot(Program::Linux); !why.empty()) GTEST_SKIP() << why;
  StartTrappedWithScreensaver();
  hotkey_ = std::make_unique<LockHotkey>(DisplayString(display()), kLockKey,
                                         saver().CommandArgv("--lock"), saver().Environment(),
                                         game().Dir() + "/lock-key.log");
  const Clock::time_point start = Clock::now();
  TapKey(display(), kLockKey);
  ASSERT_TRUE(PollUntil(Patience(), [&] { return hotkey_->Started() > 0; }))
      << "the key daemon did not hear its key";
  const long lockMs = ExpectLocked(start, "from the lock key");
  if (lockMs < 0) return;
  const long trapMs = ExpectTrapBackAfterUnlock("from the lock key");
  ReportLock("mate-screensaver", "from a lock key", lockMs, trapMs);
  ExpectButtonEndsTheGame("from the lock key");
}

// An idle timer: the game is left alone until the server's idle time has passed what the game
// waits for, then the screensaver is told to lock, as its own timer would. Either program.
TEST_F(GtkLocker, AfterTheIdleWaitWhileTrapped) {
  if (const std::string why = WhyNot(Program::Either); !why.empty()) GTEST_SKIP() << why;
  StartTrappedWithScreensaver();
  const auto idleEnough = std::chrono::milliseconds(zelkoria::confine::kIdleGiveWayMs) + 1s;
  ASSERT_TRUE(PollUntil(
      std::chrono::duration_cast<std::chrono::milliseconds>(idleEnough + Patience()),
      [&] { return ServerIdle(display()) >= idleEnough; }, 250ms))
      << "the server's idle time did not pass " << idleEnough.count() << " ms; it is "
      << ServerIdle(display()).count() << " ms";
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(saver().AskToLock()) << saver().Logs();
  const long lockMs = ExpectLocked(start, "after the idle wait");
  if (lockMs < 0) return;
  const long trapMs = ExpectTrapBackAfterUnlock("after the idle wait");
  ReportLock("mate-screensaver",
             GetOptions().wine ? "after the idle wait (trap at the first move over the game)"
                               : "after the idle wait",
             lockMs, trapMs);
  ExpectButtonEndsTheGame("after the idle wait");
}

}  // namespace
}  // namespace e2e
