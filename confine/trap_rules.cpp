// The rules table and its reading. The first row that matches decides.
#include "confine/trap_rules.h"

#include <algorithm>

namespace zelkoria::confine {
namespace {

enum class Is : std::uint8_t { No, Yes, Any };

struct Rule {
  Is locked;    // a screen lock is up
  Is inView;    // Form1 shown and in front
  Is taking;    // another client took the keyboard, or the desktop asked for a lock, just now
  Is idle;      // no input for kIdleGiveWayMs or more
  Is ours;      // our confinement is still set (holding or not), not another program's
  Is current;   // ours, holding, on the client area as it is now
  Is settling;  // the foreground changed less than kSettleMs ago
  Is unsure;    // the system cannot show that ours holds
  TrapAction action;
  TrapState state;
};

constexpr Is X = Is::Any;
constexpr Is Y = Is::Yes;
constexpr Is N = Is::No;

// A screen lock comes first: the pointer and keyboard are the locker's, so ours is let go and
// nothing is tried until the backend reports the lock's end. Out of view only our own clip is
// let go: another program's is never clobbered. In view, anything but our clip on the client
// area as it is now is taken (again). A clip the system cannot show to hold (Wine's) is only
// looked at, slowly, settling or not: the look that finds it gone or slipped (the grab behind it
// lost, the pointer outside) takes it again, and every look costs Wine a dozen trips to its
// server.
// A locker that grabs before it shows anything is let through in two ways: for a moment after
// another client takes the keyboard (every locker does, most before the pointer), and while
// nobody is at the desk (an idle timer's locker). Neither clobbers another program's clip.
constexpr Rule kRules[] = {
    // locked inView taking idle ours current settling unsure
    {Y, X, X, X, Y, X, X, X, TrapAction::Release, TrapState::Locked},
    {Y, X, X, X, N, X, X, X, TrapAction::None, TrapState::Locked},
    {N, N, X, X, Y, X, X, X, TrapAction::Release, TrapState::Away},
    {N, N, X, X, N, X, X, X, TrapAction::None, TrapState::Away},
    {N, Y, Y, X, Y, X, X, X, TrapAction::Release, TrapState::GivingWay},
    {N, Y, Y, X, N, X, X, X, TrapAction::None, TrapState::GivingWay},
    {N, Y, N, Y, Y, X, X, X, TrapAction::Release, TrapState::Idle},
    {N, Y, N, Y, N, X, X, X, TrapAction::None, TrapState::Idle},
    {N, Y, N, N, X, N, X, X, TrapAction::Take, TrapState::Lost},
    {N, Y, N, N, X, Y, X, Y, TrapAction::None, TrapState::Unsure},
    {N, Y, N, N, X, Y, Y, N, TrapAction::None, TrapState::Settling},
    {N, Y, N, N, X, Y, N, N, TrapAction::None, TrapState::Held},
};

bool Matches(Is want, bool fact) { return want == Is::Any || (want == Is::Yes) == fact; }

}  // namespace

TrapStep DecideTrap(const TrapView& view) {
  using platform::ClipHold;
  const platform::TrapFacts& seen = view.seen;
  const bool inView = seen.shown && seen.inFront;
  const bool ours = view.taken && seen.hold != ClipHold::Lost;
  const bool holding = seen.hold == ClipHold::Held || seen.hold == ClipHold::Unsure;
  const bool current = ours && holding && !view.stale;
  const bool settling = seen.frontAgeMs < kSettleMs;
  const bool unsure = seen.hold == ClipHold::Unsure;
  const bool taking = GiveWayLeftMs(seen) > 0;
  const bool idle = seen.idleMs >= kIdleGiveWayMs;
  for (const Rule& rule : kRules) {
    if (Matches(rule.locked, seen.locked) && Matches(rule.inView, inView) &&
        Matches(rule.taking, taking) && Matches(rule.idle, idle) && Matches(rule.ours, ours) &&
        Matches(rule.current, current) && Matches(rule.settling, settling) &&
        Matches(rule.unsure, unsure)) {
      return {rule.action, rule.state};
    }
  }
  return {TrapAction::None, TrapState::Away};  // not reached: the rows cover every case
}

int GiveWayLeftMs(const platform::TrapFacts& seen) {
  // A time below 0 is a clock that went wrong: nothing is given way for it.
  const auto left = [](int sinceMs, int forMs) { return sinceMs >= 0 ? forMs - sinceMs : 0; };
  return std::max({0, left(seen.keyboardTakenMs, kKeyboardGiveWayMs),
                   left(seen.lockAskedMs, kLockAskedGiveWayMs)});
}

int CheckPeriodMs(TrapState state) {
  for (const TrapStateRow& row : kTrapStates) {
    if (row.state == state) return row.checkMs;
  }
  return 0;
}

int NextCheckMs(TrapState state, const platform::TrapFacts& seen) {
  if (state == TrapState::GivingWay) return std::max(1, GiveWayLeftMs(seen));
  return CheckPeriodMs(state);
}

}  // namespace zelkoria::confine
