// The trap keeper through the fake backend: what it takes, keeps and releases as the world
// around Form1 changes, and when it asks to look again.
#include <gtest/gtest.h>

#include <string>

#include "confine/give_way.h"
#include "platform/fake/fake_platform.h"
#include "platform/platform.h"

namespace zelkoria {
namespace {

using platform::ClipHold;

// The ClipCursor calls since the last Reset or ChangeWorld: a rectangle's left edge, or -1 for
// a release.
std::vector<int> Clips() {
  std::vector<int> clips;
  for (const fake::Call& call : fake::Calls()) {
    if (call.what == "ClipCursor") clips.push_back(call.hasRect ? call.rect.left : -1);
  }
  return clips;
}

using Lefts = std::vector<int>;

TEST(TrapKeeper, AFormNotInFrontAtTheLoadIsTrappedOnceItComesToTheFront) {
  fake::Reset({.originX = 7, .inFront = false});
  app::Form1_Load();
  EXPECT_EQ(Clips(), Lefts{}) << "the cursor was boxed over another program";
  EXPECT_EQ(fake::NextCheckMs(), 0) << "a look runs while another program is in front";
  fake::ChangeWorld({.originX = 7, .frontAgeMs = 0});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{7});
}

TEST(TrapKeeper, HiddenOrBehindItLetsGoAndTakesItAgainWhenBack) {
  struct Away {
    const char* what;
    fake::World world;
  };
  for (const Away& away : {Away{"minimised, unmapped or on another workspace", {.shown = false}},
                           Away{"another program in front", {.inFront = false}}}) {
    SCOPED_TRACE(away.what);
    fake::Reset();
    app::Form1_Load();
    fake::ChangeWorld(away.world);
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{-1});
    EXPECT_EQ(fake::NextCheckMs(), 0);
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{-1}) << "it let go twice";
    fake::ChangeWorld({.originX = 30});
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{30});
    EXPECT_EQ(fake::NextCheckMs(), 0);
  }
}

TEST(TrapKeeper, BehindAnotherProgramItNeverClobbersThatProgramsClip) {
  fake::Reset();
  app::Form1_Load();
  fake::DropClip();  // the program now in front clipped the cursor for itself
  fake::ChangeWorld({.inFront = false});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{});
}

TEST(TrapKeeper, ATrapTakenAwayOrSlippedIsTakenAgainAtTheNextLook) {
  for (void (*lose)() : {fake::DropClip, fake::SlipClip}) {
    fake::Reset({.originX = 5});
    app::Form1_Load();
    lose();
    fake::ChangeWorld({.originX = 5});
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{5});
    EXPECT_EQ(fake::NextCheckMs(), 0);
  }
}

// Another client holds the pointer from before the load and lets it go late: every look takes
// it again, slowly, until one holds; then nothing runs.
TEST(TrapKeeper, ATakeFoiledByAGrabElsewhereIsTriedAgainAtMostOnceASecond) {
  fake::Reset({.takes = ClipHold::Slipped});
  app::Form1_Load();
  EXPECT_EQ(Clips(), Lefts{0});
  EXPECT_GE(fake::NextCheckMs(), 1000);
  for (int look = 0; look < 3; ++look) {
    fake::ChangeWorld({.takes = ClipHold::Slipped});
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{0});
    EXPECT_GE(fake::NextCheckMs(), 1000);
  }
  fake::ChangeWorld({.inFront = false, .takes = ClipHold::Slipped});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{-1}) << "its failed grab was not let go while behind";
  EXPECT_EQ(fake::NextCheckMs(), 0) << "it keeps trying while another program is in front";
  fake::ChangeWorld({});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{0});
  EXPECT_EQ(fake::NextCheckMs(), 0);
}

// Wine reports its clip as set even when its grab failed or was lost: while in front the keeper
// looks at it slowly, the foreground settling or not, and takes it again only when a look finds
// it gone or slipped (each take costs Wine far more than the look); behind another program it
// lets it go.
TEST(TrapKeeper, AClipThatCannotBeShownToHoldIsLookedAtSlowlyAndTakenAgainOnlyWhenSeenNotToHold) {
  fake::Reset({.takes = ClipHold::Unsure});
  app::Form1_Load();
  EXPECT_EQ(Clips(), Lefts{0});
  EXPECT_GE(fake::NextCheckMs(), 1000);
  for (const int frontAgeMs : {1 << 30, 0, 500}) {
    SCOPED_TRACE("the foreground changed " + std::to_string(frontAgeMs) + " ms ago");
    fake::ChangeWorld({.frontAgeMs = frontAgeMs, .takes = ClipHold::Unsure});
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{}) << "a look that found nothing wrong took the clip again";
    EXPECT_GE(fake::NextCheckMs(), 1000);
  }
  for (void (*lose)() : {fake::DropClip, fake::SlipClip}) {
    fake::ChangeWorld({.takes = ClipHold::Unsure});
    lose();
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{0});
    EXPECT_GE(fake::NextCheckMs(), 1000);
  }
  fake::ChangeWorld({.inFront = false, .takes = ClipHold::Unsure});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{-1});
  EXPECT_EQ(fake::NextCheckMs(), 0);
}

// A screen lock is the locker's alone: the keeper lets go at once, takes nothing and schedules
// nothing while it is up, even when a take would otherwise be retried, and traps the client
// area as it is once the lock ends.
TEST(TrapKeeper, AScreenLockIsLetAloneAndTheTrapComesBackAfterIt) {
  for (const ClipHold takes : {ClipHold::Held, ClipHold::Unsure, ClipHold::Slipped}) {
    SCOPED_TRACE(static_cast<int>(takes));
    fake::Reset({.originX = 5, .takes = takes});
    app::Form1_Load();
    fake::ChangeWorld({.originX = 5, .takes = takes, .locked = true});
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{-1});
    EXPECT_EQ(fake::NextCheckMs(), 0) << "a look was scheduled under the lock";
    fake::ChangeWorld({.originX = 60, .takes = takes, .locked = true});  // moved meanwhile
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{}) << "something was taken under the lock";
    fake::ChangeWorld({.originX = 60, .takes = takes});
    app::Form1_CheckTrap();
    EXPECT_EQ(Clips(), Lefts{60});
  }
  fake::Reset({.locked = true});  // locked already when the game loads
  app::Form1_Load();
  EXPECT_EQ(Clips(), Lefts{});
  EXPECT_EQ(fake::NextCheckMs(), 0);
}

// Another client takes the keyboard (a locker, or the key daemon starting one): the keeper lets
// go at once and looks again when the give-way ends, not before; then it takes the trap again,
// and if the locker now holds the pointer, retries slowly until the lock shows or the grab ends.
TEST(TrapKeeper, AKeyboardTakenElsewhereLetsThePointerGoForTheGiveWayOnly) {
  fake::Reset({.originX = 5});
  app::Form1_Load();
  fake::ChangeWorld({.originX = 5, .keyboardTakenMs = 0});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{-1});
  EXPECT_EQ(fake::NextCheckMs(), confine::kKeyboardGiveWayMs);
  fake::ChangeWorld({.originX = 5, .keyboardTakenMs = 800});  // the grab ended meanwhile
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{}) << "taken again before the give-way ended";
  EXPECT_EQ(fake::NextCheckMs(), confine::kKeyboardGiveWayMs - 800);
  fake::ChangeWorld({.originX = 5, .keyboardTakenMs = confine::kKeyboardGiveWayMs});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{5});
  EXPECT_EQ(fake::NextCheckMs(), 0);

  // The locker took the pointer during the give-way: retried at most once a second.
  fake::ChangeWorld({.originX = 5, .keyboardTakenMs = 0});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{-1});
  fake::ChangeWorld(
      {.originX = 5, .takes = ClipHold::Slipped, .keyboardTakenMs = confine::kKeyboardGiveWayMs});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{5});
  EXPECT_GE(fake::NextCheckMs(), 1000);
}

// The desktop asks for a lock: the locker tries the pointer as soon as it hears the request, so
// the keeper lets go before it looks at anything, then gives way as for a keyboard taken. Before
// the load and after the end a request does nothing.
TEST(TrapKeeper, ALockAskedForLetsGoBeforeAnyLookThenGivesWay) {
  fake::Reset({.originX = 5, .lockAskedMs = 0});
  app::Form1_LockRequested();
  EXPECT_TRUE(fake::Calls().empty()) << "a request before the load did something";
  fake::ChangeWorld({.originX = 5});
  app::Form1_Load();
  fake::ChangeWorld({.originX = 5, .lockAskedMs = 0});
  app::Form1_LockRequested();
  ASSERT_FALSE(fake::Calls().empty());
  EXPECT_EQ(fake::CallNames().front(), "ClipCursor")
      << "something was looked at before the release";
  EXPECT_EQ(Clips(), Lefts{-1});
  EXPECT_EQ(fake::NextCheckMs(), confine::kLockAskedGiveWayMs);
  fake::ChangeWorld({.originX = 5, .lockAskedMs = 1200});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{}) << "taken again before the give-way ended";
  EXPECT_EQ(fake::NextCheckMs(), confine::kLockAskedGiveWayMs - 1200);
  fake::ChangeWorld({.originX = 5, .lockAskedMs = confine::kLockAskedGiveWayMs});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{5});

  try {
    app::Form1_Click(scene::ObjectName::Command1);
  } catch (const fake::ProgramEnded&) {
  }
  fake::ChangeWorld({.originX = 5, .lockAskedMs = 0});
  app::Form1_LockRequested();
  EXPECT_TRUE(fake::Calls().empty()) << "a request after the end did something";
}

// Nobody at the desk: the keeper lets go when the backend reports the idle time reached, runs
// nothing while idle, and takes the trap again at the first input; at the end it stops asking.
TEST(TrapKeeper, IdleItLetsGoAndTheFirstInputBringsTheTrapBack) {
  fake::Reset({.originX = 3});
  app::Form1_Load();
  EXPECT_EQ(fake::IdleWatchMs(), confine::kIdleGiveWayMs);
  fake::ChangeWorld({.originX = 3, .idleMs = confine::kIdleGiveWayMs});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{-1});
  EXPECT_EQ(fake::NextCheckMs(), 0) << "something runs while nobody is there";
  fake::ChangeWorld({.originX = 3, .idleMs = 10 * confine::kIdleGiveWayMs});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{});
  fake::ChangeWorld({.originX = 3, .idleMs = 0});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{3});
  EXPECT_EQ(fake::NextCheckMs(), 0);
  EXPECT_THROW(app::Form1_Click(scene::ObjectName::Command1), fake::ProgramEnded);
  EXPECT_EQ(fake::IdleWatchMs(), 0) << "the idle time is still watched after the end";
}

// Form1's window gone mid-race (its geometry cannot be read): nothing is clipped to garbage, and
// a trap already held is let go until the window can be read again.
TEST(TrapKeeper, AWindowThatCannotBeReadIsNeitherTakenNorKept) {
  fake::Reset({.readable = false});
  app::Form1_Load();
  EXPECT_EQ(Clips(), Lefts{});
  fake::ChangeWorld({.originX = 9});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{9});
  fake::ChangeWorld({.originX = 9, .readable = false});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{-1});
}

TEST(TrapKeeper, WhileTheForegroundSettlesItLooksQuicklyThenStops) {
  fake::Reset({.frontAgeMs = 0});
  app::Form1_Load();
  EXPECT_GT(fake::NextCheckMs(), 0);
  EXPECT_LT(fake::NextCheckMs(), 100);
  fake::DropClip();  // the system drops the clip as the foreground settles
  fake::ChangeWorld({.frontAgeMs = 300});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{0});
  fake::ChangeWorld({.frontAgeMs = 1500});
  app::Form1_CheckTrap();
  EXPECT_EQ(Clips(), Lefts{});
  EXPECT_EQ(fake::NextCheckMs(), 0);
}

TEST(TrapKeeper, AfterAWayOutOrACloseNothingTakesTheTrapAgain) {
  struct End {
    const char* what;
    void (*take)();
  };
  const End ends[] = {
      {"the button", [] { app::Form1_Click(scene::ObjectName::Command1); }},
      {"the comma's box", [] { app::Form1_Click(scene::ObjectName::Label1); }},
      {"a close request", [] { app::Form1_CloseRequested(); }},
  };
  for (const End& end : ends) {
    SCOPED_TRACE(end.what);
    fake::Reset({.takes = ClipHold::Unsure});
    app::Form1_Load();
    EXPECT_THROW(end.take(), fake::ProgramEnded);
    EXPECT_FALSE(fake::Clip().has_value());
    EXPECT_EQ(fake::NextCheckMs(), 0);
    fake::ChangeWorld({.originX = 100, .frontAgeMs = 0});
    app::Form1_CheckTrap();
    app::Form1_Load();
    EXPECT_TRUE(fake::Calls().empty()) << "the trap was looked at or taken after the end";
  }
}

}  // namespace
}  // namespace zelkoria
