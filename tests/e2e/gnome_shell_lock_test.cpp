// GNOME Shell 43 on X11 locks when told over D-Bus (a lock menu's org.gnome.ScreenSaver.Lock, a
// screen saver's SetActive(true)): its screen shield grabs pointer and keyboard at once, all or
// nothing, and gives up for good when either is refused. The shell is the desktop's window
// manager and runs as the locker's account; the game plays as that account on the shell's
// session bus, as a GNOME user's game does, so it hears the call and lets the pointer go first.
// Each case: the lock is up (the shield active, another client's keyboard grab refused) and
// holds with the pointer free of the game, the unlock brings the trap back, and the button ends
// the game. The unlock is SetActive(false), which the game ignores: no password is typed.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "confine/give_way.h"
#include "gnome_shell.h"
#include "harness.h"
#include "lock_buses.h"
#include "lock_probe.h"
#include "locker_routines.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using Clock = LockClock;

struct Ask {
  std::string name;
  std::string member;
  std::vector<std::string> args;
};

std::ostream& operator<<(std::ostream& out, const Ask& a) { return out << a.name; }

class GnomeShellLock : public ::testing::Test {
 protected:
  static std::string WhyNot() {
    if (std::string why = WhyNotWithAccount(Program::Linux); !why.empty()) return why;
    return GnomeShell::WhyNot();
  }

  void TearDown() override {
    game_.reset();  // the game first, while its bus is still there
    shell_.reset();
  }

  // A desktop with no window manager of the harness's: the shell is the manager.
  void StartShell(bool gameAsAccount) {
    std::string why;
    account_ = &*RunLockerAccount(&why);
    Surroundings surroundings;
    surroundings.windowManager = false;
    if (gameAsAccount) surroundings.launcher = AsUser(*account_, {});
    game_ = std::make_unique<Session>(surroundings);
    shell_ = std::make_unique<GnomeShell>(*account_, display(), game_->Dir());
  }

  // The game as the account on the shell's buses, trapped, and a monitor of its session bus.
  void StartTrappedGame() {
    game_->AddToEnvironment(shell_->Environment());
    const BusWatch session(AsUser(*account_, {"dbus-monitor", "--session",
                                              "type='method_call',member='BecomeMonitor'"}),
                           shell_->Environment(), game_->Dir() + "/session-watch.log");
    game_->Start();
    game_->WaitUntilImprisoned();
    // Not fatal: the lock below shows what a game that does not listen does to it.
    EXPECT_TRUE(session.WaitFor({"member=BecomeMonitor"}, Patience()))
        << "the game never became a monitor of its session bus:\n"
        << session.Seen();
  }

  // Waits for the lock; the milliseconds from `start`, or -1.
  long WaitForLock(Clock::time_point start, const std::string& way) {
    long lockMs = -1;
    PollUntil(Patience(), [&] {
      if (!shell_->Running()) return true;
      if (!shell_->Locked(display())) return false;
      lockMs = MsSince(start);
      return true;
    });
    EXPECT_GE(lockMs, 0) << "GNOME Shell " << way << " did not lock within " << Patience().count()
                         << " ms" << (shell_->Running() ? "" : ": it ended") << "\n"
                         << shell_->Logs();
    return lockMs;
  }

  // SetActive(false), then waits until the keyboard is free; the moment it was, or nullopt.
  std::optional<Clock::time_point> Unlock(const std::string& way) {
    EXPECT_TRUE(shell_->Call("SetActive", {"boolean:false"})) << shell_->Logs();
    Clock::time_point unlocked{};
    const bool done = PollUntil(
        Patience(),
        [&] {
          if (KeyboardLocked(display())) return false;
          unlocked = Clock::now();
          return true;
        },
        5ms);
    EXPECT_TRUE(done) << "SetActive(false) did not unlock the lock " << way << "\n"
                      << shell_->Logs();
    if (!done) return std::nullopt;
    return unlocked;
  }

  Display* display() { return game_->x().display(); }

  const LockerAccount* account_ = nullptr;
  std::unique_ptr<Session> game_;
  std::unique_ptr<GnomeShell> shell_;
};

// The tools work: with no game, the shell locks when told and SetActive(false) unlocks it.
TEST_F(GnomeShellLock, AloneLocksWhenToldAndUnlocks) {
  if (const std::string why = WhyNot(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartShell(false));
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(shell_->Call("Lock")) << shell_->Logs();
  const long lockMs = WaitForLock(start, "told to lock, no game running");
  if (lockMs < 0) return;
  ASSERT_TRUE(Unlock("with no game").has_value());
  EXPECT_TRUE(PollUntil(Patience(), [&] { return shell_->Active() == false; }))
      << "the shield stayed active after SetActive(false)\n"
      << shell_->Logs();
  ReportLock("GNOME Shell", "told to lock, no game running", lockMs, -1);
}

class GnomeShellLockTrapped : public GnomeShellLock, public ::testing::WithParamInterface<Ask> {};

TEST_P(GnomeShellLockTrapped, LocksAndTheTrapComesBack) {
  if (const std::string why = WhyNot(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(StartShell(true));
  ASSERT_NO_FATAL_FAILURE(StartTrappedGame());
  const std::string way = "told by " + GetParam().name;
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(shell_->Call(GetParam().member, GetParam().args)) << shell_->Logs();
  const long lockMs = WaitForLock(start, way);
  if (lockMs < 0) return;
  // The shield holds both grabs, past the game's give-way, and the game holds nothing.
  const bool lost = PollUntil(
      std::chrono::milliseconds(zelkoria::confine::kLockAskedGiveWayMs) + Vigil(),
      [&] { return !shell_->Locked(display()); }, 100ms);
  EXPECT_FALSE(lost) << "the lock " << way << " was lost soon after it came up\n" << shell_->Logs();
  EXPECT_EQ(game_->WarpAndRead({0, 0}), (Point{0, 0}))
      << "under the lock " << way << " the game still holds the pointer";
  const auto unlocked = Unlock(way);
  long trapMs = -1;
  if (unlocked) {
    std::string seen;
    PollUntil(Patience(), [&] {
      if (!HeldToClientArea(*game_, &seen)) return false;
      trapMs = MsSince(*unlocked);
      return true;
    });
    EXPECT_GE(trapMs, 0) << "after the unlock " << way << " the trap did not come back: " << seen;
  }
  ReportLock("GNOME Shell", way, lockMs, trapMs);
  ExpectButtonEnds(*game_, way);
}

std::string Names(const ::testing::TestParamInfo<Ask>& info) { return info.param.member; }

INSTANTIATE_TEST_SUITE_P(
    , GnomeShellLockTrapped,
    ::testing::Values(Ask{"org.gnome.ScreenSaver.Lock", "Lock", {}},
                      Ask{"org.gnome.ScreenSaver.SetActive(true)", "SetActive", {"boolean:true"}}),
    Names);

}  // namespace
}  // namespace e2e
