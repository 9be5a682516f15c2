// Screen locks the desktop asks for over its buses: a lock menu, a terminal's lock command, a
// suspend. Lockers of the GTK kind (GNOME Shell, mate-screensaver) then take pointer and keyboard
// in one try, all or nothing, before anything of theirs reaches X, so the game hears the request
// itself and lets the pointer go first.
#pragma once

namespace zelkoria::x11 {

// Starts listening, once, on the session bus (a screen saver's Lock, SetActive(true)) and the
// system bus (logind's PrepareForSleep(true) and this session's Lock). Called once the pointer is
// trapped, so nothing of it comes before the trap; does nothing on Xwayland, where the compositor
// holds the pointer, nor where there is no bus or no libsystemd.
void WatchLockRequests();
// Since the desktop last asked for a lock; the largest int when it never did.
int LockAskedMs();

}  // namespace zelkoria::x11
