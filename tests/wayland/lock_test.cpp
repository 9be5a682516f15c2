// GNOME Shell's own lock screen over the native game: the whole desktop (mutter run by the
// shell) headless, the game its Wayland client holding the pointer. Asked to lock as a lock menu
// or a screen saver asks, or left idle, the shell locks and the compositor takes the pointer
// from the game for its lock screen; after the unlock the game holds the pointer exactly again,
// and the button ends it. The unlock is SetActive(false), as GDM's after a password ends in: no
// password is typed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "native_desk.h"
#include "polling.h"

namespace wayland_e2e {
namespace {

using namespace std::chrono_literals;

// The idle delay, the shell's ten-second fade to black before it locks, and its animations on
// llvmpipe on a busy machine.
constexpr auto kLockLimit = 60s;
// How long a lock is watched for holding.
constexpr auto kHold = 3s;

class NativeLock : public NativeDesk {
 protected:
  void SetUp() override { Open(CompositorKind::GnomeShell, {}); }

  desktop::GnomeShell& shell() { return *desk_->compositor().shell(); }

  bool WaitActive(bool active) {
    const auto reached = [&] { return shell().Active() == active; };
    return desktop::PollUntil(kLockLimit, reached, 100ms);
  }

  // The lock is up, the compositor took the pointer from the game, and the lock holds: the game
  // gets nothing back while it is up.
  void ExpectLocked(const std::string& way) {
    ASSERT_TRUE(WaitActive(true)) << "GNOME Shell did not lock " << way << "\n" << shell().Logs();
    EXPECT_TRUE(desktop::PollUntil(10s, [&] { return !desk_->NativeTrace().confined; }))
        << "under the lock " << way << " the game still holds the pointer\n"
        << Tail(desk_->GameLog());
    const bool lost = desktop::PollUntil(
        kHold, [&] { return shell().Active() != true || desk_->NativeTrace().confined; }, 100ms);
    EXPECT_FALSE(lost) << "the lock " << way << " did not hold: "
                       << (shell().Active() == true ? "the game took the pointer back"
                                                    : "the shield went away")
                       << "\n"
                       << shell().Logs();
    // The player's hand on the lock screen: it shows the unlock prompt, and the lock stays.
    ASSERT_TRUE(desk_->PushToCorner(-1, -1));
    ASSERT_TRUE(desk_->PushToCorner(1, 1));
    ASSERT_TRUE(desk_->input().Move(-kRestingPointer.x, -kRestingPointer.y));
    EXPECT_EQ(shell().Active(), std::optional<bool>(true))
        << "the player's hand ended the lock " << way << "\n"
        << shell().Logs();
    EXPECT_FALSE(desk_->NativeTrace().confined)
        << "the game took the pointer under the lock " << way;
  }

  // Unlocked, the player comes back over Form1: held exactly again, and the button ends it.
  void UnlockAndExpectTheTrapBack(const std::string& way) {
    ASSERT_TRUE(shell().Call("SetActive", {"boolean:false"})) << shell().Logs();
    ASSERT_TRUE(WaitActive(false)) << "SetActive(false) did not unlock the lock " << way << "\n"
                                   << shell().Logs();
    ASSERT_TRUE(desk_->PushToCorner(-1, -1));
    ASSERT_TRUE(desk_->input().Move(kRestingPointer.x, kRestingPointer.y));
    ASSERT_TRUE(WaitUntilConfinedAgain())
        << "the trap did not come back after the unlock " << way << "\n"
        << Tail(desk_->GameLog());
    ExpectHeldAtEveryEdge();
    ASSERT_TRUE(Near(PushInto(-1, -1), 0, 0));
    ClickButtonAndExpectTheEnd();
  }
};

struct LockWay {
  std::string member;
  std::vector<std::string> args;
};

class NativeLockAsked : public NativeLock, public ::testing::WithParamInterface<LockWay> {};

TEST_P(NativeLockAsked, LocksAndTheTrapComesBackAfterTheUnlock) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  const std::string way = "by " + GetParam().member;
  ASSERT_TRUE(shell().Call(GetParam().member, GetParam().args)) << shell().Logs();
  ASSERT_NO_FATAL_FAILURE(ExpectLocked(way));
  UnlockAndExpectTheTrapBack(way);
}

INSTANTIATE_TEST_SUITE_P(, NativeLockAsked, ::testing::Values(LockWay{"Lock", {}}),
                         [](const auto& info) { return info.param.member; });

// Nobody touches anything while the game holds the pointer: the session turns idle and the
// shell fades to black and locks, as a GNOME user's desktop does after its idle delay.
TEST_F(NativeLock, LocksWhenIdleAndTheTrapComesBackAfterTheUnlock) {
  StartTrapped();
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(shell().IdleAfter(2s));
  ASSERT_TRUE(WaitActive(true)) << "GNOME Shell did not lock when idle\n" << shell().Logs();
  shell().IdleAfter(0ms);  // the checks below are no idle player
  ASSERT_NO_FATAL_FAILURE(ExpectLocked("when idle"));
  UnlockAndExpectTheTrapBack("when idle");
}

}  // namespace
}  // namespace wayland_e2e
