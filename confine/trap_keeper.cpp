// The trap keeper's one piece of state: the rectangle it has confined the cursor to.
#include "confine/trap_keeper.h"

#include <optional>

#include "confine/confinement.h"
#include "confine/give_way.h"
#include "confine/trap_rules.h"

namespace zelkoria::confine {
namespace {

std::optional<platform::RECT> g_taken;  // in place since it was taken; reset by a release
bool g_watchingIdle = false;            // the backend reports the player's idle time

bool SameRect(const platform::RECT& a, const platform::RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void ForgetTrap() {
  g_taken.reset();
  g_watchingIdle = false;
}

void KeepTrap(bool wanted) {
  if (!wanted) return;
  if (!g_watchingIdle) {
    g_watchingIdle = true;
    platform::WatchInputIdle(kIdleGiveWayMs);
  }
  const std::optional<platform::RECT> area = ClientAreaOnScreen();
  platform::TrapFacts seen = platform::ObserveTrap();
  if (!area) seen.shown = false;  // a window that cannot be read is nothing to hold the cursor in
  const bool taken = g_taken.has_value();
  TrapStep step = DecideTrap(
      {.taken = taken, .stale = taken && area && !SameRect(*g_taken, *area), .seen = seen});
  switch (step.action) {
    case TrapAction::Take:
      // The area just read: reading it again would only put off the grab.
      if (area) ConfineCursorTo(*area);
      g_taken = area;
      // A grab elsewhere may have refused it: one more look sets the pace, without acting.
      seen = platform::ObserveTrap();
      step = DecideTrap({.taken = g_taken.has_value(), .stale = false, .seen = seen});
      break;
    case TrapAction::Release:
      ReleaseCursorConfinement();
      g_taken.reset();
      break;
    case TrapAction::None:
      break;
  }
  platform::ScheduleTrapCheck(NextCheckMs(step.state, seen));
}

void GiveWayToLock(bool wanted) {
  if (!wanted) return;
  if (g_taken) {
    ReleaseCursorConfinement();
    g_taken.reset();
  }
  KeepTrap(wanted);
}

void ReleaseTrap() {
  g_taken.reset();
  g_watchingIdle = false;
  platform::ScheduleTrapCheck(0);
  platform::WatchInputIdle(0);
  ReleaseCursorConfinement();
}

}  // namespace zelkoria::confine
