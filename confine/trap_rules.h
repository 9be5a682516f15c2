// The trap keeper's rules as one table: from what is seen of Form1 and of the confinement to
// what to do now and when to look again. Pure: no platform call.
#pragma once

#include <cstdint>

#include "confine/give_way.h"
#include "platform/platform.h"

namespace zelkoria::confine {

// Where the trap stands after a decision. Each state has its period in kTrapStates.
enum class TrapState : std::uint8_t {
  Away,       // Form1 hidden, or another program in front: nothing held, nothing runs
  Locked,     // the screen is locked: the locker's alone, nothing held, nothing runs
  GivingWay,  // another client has just taken the keyboard, or the desktop has just asked for a
              // lock (a locker starting): nothing held until the give-way ends, looked at again
              // then
  Idle,       // no input for a while: nothing held, nothing runs until the backend reports input
  Lost,       // wanted but not held (a grab or clip elsewhere in the way): tried again slowly
  Settling,   // the foreground has just changed, and the system may still drop the clip itself
  Unsure,     // taken, but the system cannot show that it holds: looked at again slowly
  Held,       // in force: nothing runs until the backend reports a change
};

struct TrapStateRow {
  TrapState state;
  int checkMs;  // when to look again; 0: only when the backend reports a change
};

// Slow looks at most once a second, and none at all while the trap holds or Form1 is away. A
// clip that cannot be shown to hold is the idle state of the trap under Wine, where each look
// costs a dozen trips to Wine's server: the pointer's own motion asks for a look as soon as it
// moves (the backend's raw input), so this one only catches a still pointer that another client
// moved out of a clip lost without a sound, as when a window manager's own grab follows Form1's
// return from hiding.
inline constexpr TrapStateRow kTrapStates[] = {
    {TrapState::Away, 0},
    {TrapState::Locked, 0},
    {TrapState::GivingWay, kKeyboardGiveWayMs},  // less the time it has already run
    {TrapState::Idle, 0},
    {TrapState::Lost, 1000},
    {TrapState::Settling, 25},
    {TrapState::Unsure, 15000},
    {TrapState::Held, 0},
};

// How long after a change of foreground the system may still drop the clip on its own.
inline constexpr int kSettleMs = 1000;

enum class TrapAction : std::uint8_t { None, Take, Release };

// What a decision looks at: the backend's facts and what the core has taken.
struct TrapView {
  bool taken = false;  // the core's confinement is in place (taken and not released since)
  bool stale = false;  // taken on a rectangle that is no longer the client area's
  platform::TrapFacts seen{};
};

struct TrapStep {
  TrapAction action;
  TrapState state;  // after the action; after a take, the next look tells how it went
};

TrapStep DecideTrap(const TrapView& view);
int CheckPeriodMs(TrapState state);
// How long the give-way has still to run on what was `seen`: the longer of the keyboard's and
// the lock request's; 0 when neither runs.
int GiveWayLeftMs(const platform::TrapFacts& seen);
// When to look again after a decision that left the trap in `state` on what was `seen`: the
// state's period, but for a give-way, which ends a fixed time after the keyboard was taken or
// the lock asked for.
int NextCheckMs(TrapState state, const platform::TrapFacts& seen);

}  // namespace zelkoria::confine
