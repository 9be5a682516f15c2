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

// mate-screensaver tries its grab for about 12 s before it gives up: a lock may take as long.
constexpr auto kLockerTries = 15s;
// The key the test's key daemon holds, as a desktop holds its lock key.
constexpr KeySym kLockKey = XK_Pause;

// The locker's account is made once per run and kept for every test.
const std::optional<LockerAccount>& Account(std::string* whyNot) {
  static std::string why;
  static const std::optional<LockerAccount> account = EnsureLockerAccount(&why);
  *whyNot = why;
  return account;
}

class GtkLocker : public ::testing::Test {
 protected:
  // Empty when the case can run in this run; else why not: it is for the other program, or
  // there is no account for the screensaver.
  static std::string WhyNot(Program only) {
    if (only != Program::Either && (only == Program::Windows) != GetOptions().wine) {
      return std::string("the case is for the ") + (GetOptions().wine ? "Linux" : "Windows") +
             " program";
    }
    std::string why;
    return Account(&why) ? "" : why;
  }

  // The game started and trapped, then the screensaver started on its display.
  void StartTrappedWithScreensaver() {
    game_ = std::make_unique<Session>();
    game_->Start();
    game_->WaitUntilImprisoned();
    StartScreensaver();
  }

  void StartScreensaver() {
    std::string why;
    saver_ = std::make_unique<MateScreensaver>(*Account(&why), DisplayString(game_->x().display()),
                                               game_->Dir());
  }

  void TearDown() override {
    hotkey_.reset();
    saver_.reset();
    game_.reset();
  }

  Session& game() { return *game_; }
  MateScreensaver& saver() { return *saver_; }
  Display* display() { return game_->x().display(); }

  // Waits for the lock, then checks that it holds (another client's keyboard grab still refused,
  // the screensaver still up) and that the pointer roams the whole screen: the game holds
  // nothing. The milliseconds from `start` to the lock, or -1.
  long ExpectLocked(Clock::time_point start, const std::string& way) {
    long lockMs = -1;
    const bool locked = PollUntil(kLockerTries, [&] {
      if (!saver().Locked(display())) return false;
      lockMs = MsSince(start);
      return true;
    });
    EXPECT_TRUE(locked) << "mate-screensaver " << way << " did not lock within "
                        << kLockerTries.count() << " s: "
                        << (saver().Shown(display()) ? "its window is up without the keyboard"
                                                     : "nothing shown")
                        << "\n"
                        << saver().Logs();
    if (!locked) return -1;
    const bool lost = PollUntil(Vigil(), [&] { return !saver().Locked(display()); });
    EXPECT_FALSE(lost) << "the lock " << way << " was lost soon after it came up";
    EXPECT_EQ(game_->WarpAndRead({0, 0}), (Point{0, 0}))
        << "under the lock " << way << " the game still holds the pointer";
    return lockMs;
  }

  // Unlocks by typing the password, then waits until the pointer is held to the client area
  // again. Under Wine the game hears nothing typed into the locker, so the trap comes back at
  // the player's first move over the game: the test makes that move once the lock's window is
  // gone. The milliseconds from the unlock (the keyboard free again) to the trap, or -1.
  long ExpectTrapBackAfterUnlock(const std::string& way) {
    if (const auto fault = saver().TypePassword(display())) {
      ADD_FAILURE() << "unlocking the lock " << way << ": " << *fault;
      return -1;
    }
    // The unlock is the moment the screensaver lets the keyboard go, which is what the game
    // hears; its window goes after. Looked for often, so the time to the trap is not rounded up.
    Clock::time_point unlock{};
    const bool unlocked = PollUntil(
        Patience(),
        [&] {
          if (KeyboardLocked(display())) return false;
          unlock = Clock::now();
          return true;
        },
        5ms);
    EXPECT_TRUE(unlocked) << "the password typed did not unlock the lock " << way << "\n"
                          << saver().Logs();
    if (!unlocked) return -1;
    if (GetOptions().wine) {
      // The screensaver lets the keyboard go before its window goes, and on a busy machine the
      // window may still cover the game for a moment: a move made then is over that window, the
      // game never hears of it, and the looks below warp the pointer away from the game. The
      // hand reaches the game once the window is gone.
      EXPECT_TRUE(PollUntil(
          Patience(), [&] { return !saver().Shown(display()); }, 5ms))
          << "the screensaver's window stayed up after the unlock " << way;
      // A hand's move across the game: a few motions, not one jump.
      for (const Point at : {Point{160, 200}, Point{200, 200}, Point{240, 200}}) {
        FakeMotion(display(), game_->ToRoot(at));
      }
    }
    std::string seen;
    long trapMs = -1;
    const bool back = PollUntil(Patience(), [&] {
      if (!HeldToClientArea(*game_, &seen)) return false;
      trapMs = MsSince(unlock);
      return true;
    });
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display(), &focus, &revert);
    EXPECT_TRUE(back) << "after the unlock " << way << " the trap did not come back: " << seen
                      << "; the keyboard focus is on 0x" << std::hex << focus << std::dec
                      << (game_->x().HasFocus(game_->form1()) ? " (Form1's)" : " (not Form1's)");
    EXPECT_TRUE(PollUntil(Patience(), [&] { return !saver().Shown(display()); }))
        << "the screensaver's window stayed up after the unlock " << way;
    return trapMs;
  }

  void ExpectButtonEndsTheGame(const std::string& way) {
    ASSERT_TRUE(game_->Running()) << "the game ended during the lock " << way;
    game_->Click(kEmergencyButton.at);
    ExpectCleanEnd(*game_, "after clicking the button after the lock " + way);
  }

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
  ASSERT_TRUE(PollUntil(kLockerTries,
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
