// The desktops' own lock screens over the native game, which holds the pointer: GNOME Shell (the
// whole desktop, with mutter inside) and kwin_wayland (Plasma's compositor, whose screen locker
// is its own), headless. Asked to lock as a lock menu asks, or left idle, the desktop locks and
// the compositor takes the pointer from the game for its lock screen, which holds under the
// player's hand; after the unlock the game holds the pointer exactly again, and the button ends
// it. No password is typed: the unlock is the one a password ends in (GNOME Shell's
// SetActive(false), as GDM's; logind's Unlock for kwin, as `loginctl unlock-session` sends it).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bus_reply.h"
#include "native_desk.h"
#include "polling.h"

namespace wayland_e2e {
namespace {

using namespace std::chrono_literals;

// kwin's shortest idle time is a minute; then the desktops' fades and animations on llvmpipe on
// a busy machine.
constexpr auto kLockLimit = 120s;
// How long a lock is watched for holding.
constexpr auto kHold = 3s;

// A desktop's lock as the test drives it.
class DesktopLock {
 public:
  virtual ~DesktopLock() = default;
  // As the desktop's lock menu or lock key asks it.
  virtual bool AskToLock() = 0;
  // Whether the desktop locks after a short while without input from now on (GNOME Shell: 2 s);
  // kwin's minute is set when it starts, and stays.
  virtual void LockWhenIdle(bool on) = 0;
  virtual std::optional<bool> Active() = 0;
  virtual bool Unlock() = 0;
  virtual std::string Logs() const = 0;
};

class GnomeShellLock : public DesktopLock {
 public:
  explicit GnomeShellLock(desktop::GnomeShell& shell) : shell_(shell) {}
  bool AskToLock() override { return shell_.Call("Lock"); }
  void LockWhenIdle(bool on) override { shell_.IdleAfter(on ? 2000ms : 0ms); }
  std::optional<bool> Active() override { return shell_.Active(); }
  bool Unlock() override { return shell_.Call("SetActive", {"boolean:false"}); }
  std::string Logs() const override { return shell_.Logs(); }

 private:
  desktop::GnomeShell& shell_;
};

// KDE's screen locker inside kwin, on its session bus's org.freedesktop.ScreenSaver.
class KwinLock : public DesktopLock {
 public:
  KwinLock(const Compositor& kwin, const std::string& dir) : kwin_(kwin), dir_(dir) {}
  bool AskToLock() override { return Ask("Lock").has_value(); }
  void LockWhenIdle(bool) override {}
  std::optional<bool> Active() override { return desktop::BooleanIn(Ask("GetActive")); }
  bool Unlock() override {
    kwin_.logind()->Send(desktop::StandInLogind::OwnSessionPath(), "Session", "Unlock",
                         std::nullopt);
    return true;
  }
  std::string Logs() const override {
    return kwin_.Log() + "\ncalls:\n" + desktop::TailOfFile(dir_ + "/screensaver-calls.log");
  }

 private:
  std::optional<std::string> Ask(const std::string& member) {
    return desktop::AskOverBus({"dbus-send", "--session", "--print-reply", "--reply-timeout=5000",
                                "--dest=org.freedesktop.ScreenSaver", "/ScreenSaver",
                                "org.freedesktop.ScreenSaver." + member},
                               kwin_.ClientEnv(), dir_ + "/screensaver-calls.log");
  }

  const Compositor& kwin_;
  std::string dir_;
};

class NativeLock : public NativeDesk, public ::testing::WithParamInterface<CompositorKind> {
 protected:
  void SetUp() override {
    ScreenSetup screen;
    screen.kwinLocker = true;
    Open(GetParam(), screen);
    if (IsSkipped() || HasFatalFailure()) return;
    if (GetParam() == CompositorKind::GnomeShell)
      lock_ = std::make_unique<GnomeShellLock>(*desk_->compositor().shell());
    else
      lock_ = std::make_unique<KwinLock>(desk_->compositor(), dir_);
  }

  bool WaitActive(bool active) {
    const auto reached = [&] { return lock_->Active() == active; };
    return desktop::PollUntil(kLockLimit, reached, 100ms);
  }

  // The lock is up, the compositor took the pointer from the game, and the lock holds, also
  // under the player's hand: the game gets nothing back while it is up.
  void ExpectLocked(const std::string& way) {
    ASSERT_TRUE(WaitActive(true)) << "the desktop did not lock " << way << "\n" << lock_->Logs();
    EXPECT_TRUE(desktop::PollUntil(10s, [&] { return !desk_->NativeTrace().confined; }))
        << "under the lock " << way << " the game still holds the pointer\n"
        << Tail(desk_->GameLog());
    const bool lost = desktop::PollUntil(
        kHold, [&] { return lock_->Active() != true || desk_->NativeTrace().confined; }, 100ms);
    EXPECT_FALSE(lost) << "the lock " << way << " did not hold: "
                       << (lock_->Active() == true ? "the game took the pointer back"
                                                   : "the lock screen went away")
                       << "\n"
                       << lock_->Logs();
    // The player's hand on the lock screen: it wakes the unlock prompt, and the lock stays.
    ASSERT_TRUE(desk_->PushToCorner(-1, -1));
    ASSERT_TRUE(desk_->PushToCorner(1, 1));
    ASSERT_TRUE(desk_->input().Move(-kRestingPointer.x, -kRestingPointer.y));
    EXPECT_EQ(lock_->Active(), std::optional<bool>(true))
        << "the player's hand ended the lock " << way << "\n"
        << lock_->Logs();
    EXPECT_FALSE(desk_->NativeTrace().confined)
        << "the game took the pointer under the lock " << way;
  }

  // Unlocked, the player comes back over Form1: held exactly again, and the button ends it.
  void UnlockAndExpectTheTrapBack(const std::string& way) {
    ASSERT_TRUE(lock_->Unlock()) << lock_->Logs();
    ASSERT_TRUE(WaitActive(false)) << "the unlock did not end the lock " << way << "\n"
                                   << lock_->Logs();
    ASSERT_TRUE(desk_->PushToCorner(-1, -1));
    ASSERT_TRUE(desk_->input().Move(kRestingPointer.x, kRestingPointer.y));
    ASSERT_TRUE(WaitUntilConfinedAgain())
        << "the trap did not come back after the unlock " << way << "\n"
        << Tail(desk_->GameLog());
    ExpectHeldAtEveryEdge();
    ASSERT_TRUE(Near(PushInto(-1, -1), 0, 0));
    ClickButtonAndExpectTheEnd();
  }

  std::unique_ptr<DesktopLock> lock_;
};

TEST_P(NativeLock, LocksWhenAskedAndTheTrapComesBackAfterTheUnlock) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(lock_->AskToLock()) << lock_->Logs();
  ASSERT_NO_FATAL_FAILURE(ExpectLocked("when asked"));
  UnlockAndExpectTheTrapBack("when asked");
}

// Nobody touches anything while the game holds the pointer: the desktop locks after its idle
// time, as a user's desktop does.
TEST_P(NativeLock, LocksWhenIdleAndTheTrapComesBackAfterTheUnlock) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  lock_->LockWhenIdle(true);
  ASSERT_TRUE(WaitActive(true)) << "the desktop did not lock when idle\n" << lock_->Logs();
  lock_->LockWhenIdle(false);  // the checks below are no idle player
  ASSERT_NO_FATAL_FAILURE(ExpectLocked("when idle"));
  UnlockAndExpectTheTrapBack("when idle");
}

INSTANTIATE_TEST_SUITE_P(Desktops, NativeLock,
                         ::testing::Values(CompositorKind::GnomeShell, CompositorKind::Kwin),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace wayland_e2e
