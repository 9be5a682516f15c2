// The trap keeper's rules, row by row: what is seen, what is done, when the next look comes.
#include "confine/trap_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace zelkoria {
namespace {

using confine::TrapAction;
using confine::TrapState;
using platform::ClipHold;

constexpr int kLongAgo = 1 << 30;

struct Case {
  const char* what;
  bool taken, stale, shown, inFront;
  int frontAgeMs;
  ClipHold hold;
  TrapAction action;
  TrapState state;
  bool locked = false;
  int keyboardTakenMs = kLongAgo;
  int idleMs = 0;
  int lockAskedMs = kLongAgo;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class TrapRules : public ::testing::TestWithParam<Case> {};

TEST_P(TrapRules, DecideWhatToDoAndWhenToLookAgain) {
  const Case& c = GetParam();
  const confine::TrapStep step = confine::DecideTrap({.taken = c.taken,
                                                      .stale = c.stale,
                                                      .seen = {.shown = c.shown,
                                                               .inFront = c.inFront,
                                                               .frontAgeMs = c.frontAgeMs,
                                                               .hold = c.hold,
                                                               .locked = c.locked,
                                                               .keyboardTakenMs = c.keyboardTakenMs,
                                                               .lockAskedMs = c.lockAskedMs,
                                                               .idleMs = c.idleMs}});
  EXPECT_EQ(step.action, c.action);
  EXPECT_EQ(step.state, c.state);
}

constexpr auto Held = ClipHold::Held;
constexpr auto Unsure = ClipHold::Unsure;
constexpr auto Slipped = ClipHold::Slipped;
constexpr auto Lost = ClipHold::Lost;
constexpr auto None = TrapAction::None;
constexpr auto Take = TrapAction::Take;
constexpr auto Release = TrapAction::Release;

INSTANTIATE_TEST_SUITE_P(
    Rows, TrapRules,
    ::testing::Values(
        // what                                  taken  stale  shown  front  age  hold
        Case{"NotYetTakenInView", false, false, true, true, kLongAgo, Lost, Take, TrapState::Lost},
        Case{"HeldInView", true, false, true, true, kLongAgo, Held, None, TrapState::Held},
        Case{"LostInView", true, false, true, true, kLongAgo, Lost, Take, TrapState::Lost},
        Case{"SlippedInView", true, false, true, true, kLongAgo, Slipped, Take, TrapState::Lost},
        Case{"MovedOrResized", true, true, true, true, kLongAgo, Held, Take, TrapState::Lost},
        Case{"UnsureInView", true, false, true, true, kLongAgo, Unsure, None, TrapState::Unsure},
        Case{"HeldWhileTheForegroundSettles", true, false, true, true, 0, Held, None,
             TrapState::Settling},
        Case{"UnsureWhileTheForegroundSettles", true, false, true, true, 999, Unsure, None,
             TrapState::Unsure},
        Case{"LostWhileTheForegroundSettles", true, false, true, true, 0, Lost, Take,
             TrapState::Lost},
        Case{"SettledAfterASecond", true, false, true, true, 1000, Held, None, TrapState::Held},
        Case{"HiddenWhileHeld", true, false, false, true, kLongAgo, Held, Release, TrapState::Away},
        Case{"HiddenWhileUnsure", true, false, false, true, kLongAgo, Unsure, Release,
             TrapState::Away},
        Case{"BehindWhileHeld", true, false, true, false, 0, Held, Release, TrapState::Away},
        Case{"BehindAnotherProgramsClip", true, false, true, false, 0, Lost, None, TrapState::Away},
        Case{"BehindWithOursSlipped", true, false, true, false, 0, Slipped, Release,
             TrapState::Away},
        Case{"HiddenWithOursSlipped", true, false, false, true, kLongAgo, Slipped, Release,
             TrapState::Away},
        Case{"HiddenAndNeverTaken", false, false, false, false, 0, Lost, None, TrapState::Away},
        Case{"HiddenAfterMoving", true, true, false, true, kLongAgo, Held, Release,
             TrapState::Away},
        // A screen lock: ours is let go and nothing is tried, whatever else is seen.
        Case{"LockedWhileHeld", true, false, true, true, kLongAgo, Held, Release, TrapState::Locked,
             true},
        Case{"LockedWhileUnsure", true, false, true, true, kLongAgo, Unsure, Release,
             TrapState::Locked, true},
        Case{"LockedWhileAGrabElsewhereFoilsOurs", true, false, true, true, kLongAgo, Slipped,
             Release, TrapState::Locked, true},
        Case{"LockedBeforeTheFirstTake", false, false, true, true, kLongAgo, Lost, None,
             TrapState::Locked, true},
        Case{"LockedWhileHidden", true, false, false, false, kLongAgo, Lost, None,
             TrapState::Locked, true},
        // Another client has just taken the keyboard: ours is let go for the give-way, and
        // another program's grab is left alone; a lock or Form1 away still comes first.
        Case{"KeyboardTakenJustNow", true, false, true, true, kLongAgo, Held, Release,
             TrapState::GivingWay, false, 0},
        Case{"KeyboardTakenWhileUnsure", true, false, true, true, kLongAgo, Unsure, Release,
             TrapState::GivingWay, false, 1999},
        Case{"KeyboardTakenWithAGrabElsewhere", false, false, true, true, kLongAgo, Lost, None,
             TrapState::GivingWay, false, 500},
        Case{"KeyboardGiveWayOver", false, false, true, true, kLongAgo, Lost, Take, TrapState::Lost,
             false, 2000},
        Case{"KeyboardTakenUnderALock", true, false, true, true, kLongAgo, Held, Release,
             TrapState::Locked, true, 0},
        Case{"KeyboardTakenWhileHidden", true, false, false, true, kLongAgo, Held, Release,
             TrapState::Away, false, 0},
        Case{"KeyboardTakenWhileIdle", false, false, true, true, kLongAgo, Lost, None,
             TrapState::GivingWay, false, 100, 40000},
        // Nobody at the desk: ours is let go until the first input, another program's left alone.
        Case{"IdleWhileHeld", true, false, true, true, kLongAgo, Held, Release, TrapState::Idle,
             false, kLongAgo, 30000},
        Case{"IdleWhileUnsure", true, false, true, true, kLongAgo, Unsure, Release, TrapState::Idle,
             false, kLongAgo, 90000},
        Case{"IdleWithAGrabElsewhere", false, false, true, true, kLongAgo, Lost, None,
             TrapState::Idle, false, kLongAgo, 30000},
        Case{"NotYetIdle", true, false, true, true, kLongAgo, Held, None, TrapState::Held, false,
             kLongAgo, 29999},
        Case{"BackFromIdle", false, false, true, true, kLongAgo, Lost, Take, TrapState::Lost, false,
             kLongAgo, 0},
        Case{"IdleUnderALock", true, false, true, true, kLongAgo, Held, Release, TrapState::Locked,
             true, kLongAgo, 30000},
        Case{"IdleWhileBehind", true, false, true, false, kLongAgo, Held, Release, TrapState::Away,
             false, kLongAgo, 30000},
        // The desktop has just asked for a lock: the same give-way as a keyboard taken.
        Case{"LockAskedJustNow", true, false, true, true, kLongAgo, Held, Release,
             TrapState::GivingWay, false, kLongAgo, 0, 0},
        Case{"LockAskedWithAGrabElsewhere", false, false, true, true, kLongAgo, Lost, None,
             TrapState::GivingWay, false, kLongAgo, 0, 1999},
        Case{"LockAskedGiveWayOver", false, false, true, true, kLongAgo, Lost, Take,
             TrapState::Lost, false, kLongAgo, 0, 2000},
        Case{"LockAskedAfterTheKeyboardsGiveWay", false, false, true, true, kLongAgo, Lost, None,
             TrapState::GivingWay, false, 2500, 0, 500}),
    [](const auto& info) { return std::string(info.param.what); });

// Nothing runs while the trap holds or Form1 is away; what runs, runs at most once a second,
// but for the short settling after a change of foreground.
TEST(TrapStates, NothingRunsWhileAllIsWellAndSlowLooksAreAtMostOnceASecond) {
  EXPECT_EQ(confine::CheckPeriodMs(TrapState::Held), 0);
  EXPECT_EQ(confine::CheckPeriodMs(TrapState::Away), 0);
  EXPECT_EQ(confine::CheckPeriodMs(TrapState::Locked), 0);
  EXPECT_GE(confine::CheckPeriodMs(TrapState::Lost), 1000);
  EXPECT_GE(confine::CheckPeriodMs(TrapState::Unsure), 1000);
  EXPECT_GT(confine::CheckPeriodMs(TrapState::Settling), 0);
  EXPECT_LT(confine::CheckPeriodMs(TrapState::Settling), confine::kSettleMs);
  EXPECT_EQ(confine::CheckPeriodMs(TrapState::Idle), 0);
}

// A give-way is looked at again when it ends, however far into it the look came; with both a
// keyboard taken and a lock asked for, when the later of the two ends.
TEST(TrapStates, AGiveWayIsLookedAtAgainWhenItEnds) {
  for (const int takenMs : {0, 1, 500, 1999}) {
    SCOPED_TRACE(takenMs);
    EXPECT_EQ(confine::NextCheckMs(TrapState::GivingWay, {.keyboardTakenMs = takenMs}),
              confine::kKeyboardGiveWayMs - takenMs);
    EXPECT_EQ(confine::NextCheckMs(TrapState::GivingWay, {.lockAskedMs = takenMs}),
              confine::kLockAskedGiveWayMs - takenMs);
  }
  EXPECT_EQ(
      confine::NextCheckMs(TrapState::GivingWay, {.keyboardTakenMs = 1500, .lockAskedMs = 200}),
      confine::kLockAskedGiveWayMs - 200);
  EXPECT_EQ(
      confine::NextCheckMs(TrapState::GivingWay, {.keyboardTakenMs = 100, .lockAskedMs = 1900}),
      confine::kKeyboardGiveWayMs - 100);
  EXPECT_EQ(confine::NextCheckMs(TrapState::Lost, {.keyboardTakenMs = 500}),
            confine::CheckPeriodMs(TrapState::Lost));
}

// The time in front as a backend reads it from a 64-bit tick count: it stops at the largest int,
// so a foreground that has stayed put for 24.8 days and more still counts as settled instead of
// turning negative (or small, past 49.7 days) and asking for a look 40 times a second.
TEST(TimeInFront, SaturatesAtTheLargestIntAndStaysSettled) {
  constexpr std::uint64_t kMax = std::numeric_limits<int>::max();
  constexpr std::uint64_t kStart = 123'456;  // the tick count when the foreground last changed
  struct Age {
    std::uint64_t now;
    int ms;
  };
  for (const Age a :
       {Age{kStart, 0}, Age{kStart - 1, 0}, Age{kStart + 999, 999},
        Age{kStart + kMax - 1, static_cast<int>(kMax - 1)},
        Age{kStart + kMax, static_cast<int>(kMax)}, Age{kStart + kMax + 1, static_cast<int>(kMax)},
        Age{kStart + (std::uint64_t{1} << 32), static_cast<int>(kMax)},
        Age{kStart + (std::uint64_t{1} << 32) + 5, static_cast<int>(kMax)},
        Age{std::numeric_limits<std::uint64_t>::max(), static_cast<int>(kMax)}}) {
    SCOPED_TRACE("now " + std::to_string(a.now));
    const int age = platform::ElapsedMs(kStart, a.now);
    EXPECT_EQ(age, a.ms);
    const confine::TrapStep step = confine::DecideTrap(
        {.taken = true, .seen = {.shown = true, .inFront = true, .frontAgeMs = age, .hold = Held}});
    EXPECT_EQ(step.state, age < confine::kSettleMs ? TrapState::Settling : TrapState::Held);
  }
}

}  // namespace
}  // namespace zelkoria
