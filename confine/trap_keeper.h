// Keeping the trap: between the load and the end, the confinement is looked at again whenever
// the backend reports a change or a scheduled look is due, and taken, kept or released by the
// rules (trap_rules.h).
#pragma once

namespace zelkoria::confine {

// A fresh program: nothing taken.
void ForgetTrap();
// One look while the trap is wanted: decides, acts through the seam, and schedules the next
// look. Not wanted (before the load, after the end), it does nothing at all.
void KeepTrap(bool wanted);
// The desktop asks for a lock while the trap is wanted: lets our confinement go at once, before
// any look (the locker tries the pointer as soon as it hears the same request), then keeps the
// trap as KeepTrap does. Not wanted, it does nothing.
void GiveWayToLock(bool wanted);
// The end: lets the cursor go, whoever holds it, and asks for no further look.
void ReleaseTrap();

}  // namespace zelkoria::confine
