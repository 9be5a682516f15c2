// Nobody at the desk: once the server's idle time passes what the game waits for, another client
// (an idle timer's locker, whatever it grabs first) gets the pointer; the player's first input
// brings the trap back. The wait is the real one: the game reads no setting to shorten it. Nothing
// here warps the pointer before that input: the server counts a warp as input.
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>

#include "confine/give_way.h"
#include "harness.h"
#include "lock_probe.h"
#include "locker_routines.h"
#include "x_input.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

long ServerIdleMs(Display* display) { return static_cast<long>(ServerIdle(display).count()); }

struct FirstInput {
  const char* name;
  void (*send)(Session& game);
};

void PrintTo(const FirstInput& f, std::ostream* out) { *out << f.name; }

// Both programs: the X server keeps the Linux program's idle time, Wine the Windows program's.
class IdleDesk : public TrappedGame, public ::testing::WithParamInterface<FirstInput> {};

TEST_P(IdleDesk, AnotherClientGetsThePointerAndTheFirstInputBringsTheTrapBack) {
  Display* display = game().x().display();
  const auto idleWait = std::chrono::milliseconds(zelkoria::confine::kIdleGiveWayMs);
  ASSERT_TRUE(PollUntil(
      idleWait + Patience(),
      [&] { return ServerIdleMs(display) >= zelkoria::confine::kIdleGiveWayMs; }, 250ms))
      << "the server's idle time never passed " << zelkoria::confine::kIdleGiveWayMs << " ms (now "
      << ServerIdleMs(display) << ")";
  const LockClock::time_point idle = LockClock::now();
  long grabbedMs = -1;
  ASSERT_TRUE(PollUntil(Patience(), [&] {
    if (!GrabPointer(display)) return false;
    grabbedMs = MsSince(idle);
    return true;
  })) << "nobody at the desk, another client's pointer grab is still refused";
  UngrabPointer(display);
  // Until the first input nothing takes it again. A warp counts as input to the server, so the
  // pointer is only tried, by another grab.
  EXPECT_TRUE(GrabPointer(display)) << "with no input yet, the game took the pointer again";
  UngrabPointer(display);

  const LockClock::time_point input = LockClock::now();
  GetParam().send(game());
  std::string seen;
  long trapMs = -1;
  EXPECT_TRUE(PollUntil(Patience(),
                        [&] {
                          if (!HeldToClientArea(game(), &seen)) return false;
                          trapMs = MsSince(input);
                          return true;
                        }))
      << "the first input after the idle time did not bring the trap back: " << seen;
  ReportLock("another client's pointer grab",
             std::string("idle, then the first input is ") + GetParam().name, grabbedMs, trapMs);
  game().Click(kEmergencyButton.at);
  ExpectCleanEnd(game(), "after clicking the button");
}

INSTANTIATE_TEST_SUITE_P(
    FirstInput, IdleDesk,
    ::testing::Values(FirstInput{"Motion",
                                 [](Session& game) {
                                   // The hand on the mouse, over the game
                                   // where it was left.
                                   const Rect c = game.Client();
                                   FakeMotion(game.x().display(), {c.x + c.width / 2, c.y + 20});
                                 }},
                      FirstInput{"Key",
                                 [](Session& game) { TapKey(game.x().display(), XK_Shift_L); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
