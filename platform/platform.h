// The whole seam between the game's core and the platform that hosts it.
// Exactly one backend (platform/x11, platform/win32, or platform/fake for tests) implements
// the functions declared here; the core implements the entry points at the bottom and the
// backend calls them. No OS or toolkit header is included on either side of this file.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "scene/keyboard.h"
#include "scene/scene.h"

namespace zelkoria::platform {

// user32's RECT and POINT: signed 32-bit fields, same layout, so the win32 backend can pass
// them straight through. right and bottom lie just outside the rectangle.
struct RECT {
  std::int32_t left, top, right, bottom;
};
struct POINT {
  std::int32_t x, y;
};

// Opaque native handle of Form1: an HWND on Windows, an X Window id on X11.
using WindowHandle = std::uintptr_t;

// --- The four user32 calls the confinement is written against (three from the backend, and
// OffsetRect, which is arithmetic). A window that cannot be read (false) is not clipped to. ---

// Fills rect with Form1's client area in its own client coordinates (left = top = 0).
bool GetClientRect(WindowHandle window, RECT* rect);
// Turns a client coordinate into a screen coordinate.
bool ClientToScreen(WindowHandle window, POINT* point);
// Moves rect by (dx, dy). Plain arithmetic, the same everywhere, so it is written once, here.
inline bool OffsetRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return false;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return true;
}
// With a rectangle: keeps the cursor inside it, system-wide, until the next call.
// With nullptr: lets the cursor move over the whole screen again; harmless when free.
// How it went is for ObserveTrap to tell.
void ClipCursor(const RECT* rect);

// --- Toolkit services the core asks for. ---

// Form1's native handle; called by the confinement whenever it looks at the client area.
WindowHandle Form1Handle();
// Shows a modal box titled with the application title, the given UTF-8 text (lines separated
// by '\n', already wrapped by the core), one OK button and no icon. Returns once it is closed.
void ShowMessage(std::string_view text);
// Ends the program at once with status 0; no unload notification, no further handler.
[[noreturn]] void EndProgram();
// The platform's colour for a system colour number (the OLE colour 0x800000NN).
std::uint32_t SystemColorRgb(int index);  // 0x00RRGGBB

// --- What the core's trap keeper (confine/trap_keeper.cpp) asks of the backend. ---

// How the confinement last asked for through ClipCursor stands, as far as the backend can tell.
enum class ClipHold : std::uint8_t {
  Held,     // in force
  Unsure,   // in force as far as the system says, which cannot show that it holds (under Wine
            // a grab of another client may have foiled it while the clip is still reported)
  Slipped,  // still ours, but not holding: a grab that failed or was broken, the pointer seen
            // outside, or the system asks for it to be taken again
  Lost,     // not ours: never taken or let go, or another program's clip in its place
};

// What the backend sees now of Form1 and of the confinement.
struct TrapFacts {
  bool shown = false;    // Form1 is viewable: mapped, not minimised, on the current workspace,
                         // not shaded to its title bar
  bool inFront = false;  // Form1 or its box is the foreground window (X11: whenever shown)
  int frontAgeMs = 0;    // since the foreground last changed; large when it does not matter
  ClipHold hold = ClipHold::Lost;
  bool locked = false;  // a screen lock is up, or starting (X11: a locker's window covers the
                        // screen, or the screen saver is on); the backend reports its end
  // Since another client last took the keyboard while Form1 or its box had it (X11: a keyboard
  // grab); large when that never happened or cannot be seen.
  int keyboardTakenMs = std::numeric_limits<int>::max();
  // Since the desktop last asked for a screen lock (X11: a screen saver's Lock or SetActive(true)
  // over D-Bus, a suspend, logind's Lock of this session); large when never or unheard of.
  int lockAskedMs = std::numeric_limits<int>::max();
  int idleMs = 0;  // since the last input from the player, as the system counts it
};

// Milliseconds from `since` to `now` on a 64-bit millisecond clock, for frontAgeMs: held at the
// largest int rather than wrapping, so a foreground that has not changed for weeks stays settled.
inline int ElapsedMs(std::uint64_t since, std::uint64_t now) {
  constexpr int kLongest = std::numeric_limits<int>::max();
  if (now <= since) return 0;
  return now - since < static_cast<std::uint64_t>(kLongest) ? static_cast<int>(now - since)
                                                            : kLongest;
}

// Looks at Form1 and the confinement now; called by the trap keeper before each decision.
TrapFacts ObserveTrap();
// Asks for one call of app::Form1_CheckTrap after the given time, replacing any asked for
// before; 0 asks for none. Called by the trap keeper after each decision.
void ScheduleTrapCheck(int milliseconds);
// Asks for a call of app::Form1_CheckTrap whenever the player's idle time (TrapFacts::idleMs)
// reaches the given time, and at the first input after it; 0 asks for none. Called by the trap
// keeper when it starts keeping the trap and when it lets it go for good; nothing may poll.
void WatchInputIdle(int milliseconds);

// Creates Form1 from the scene and runs it until the program ends; the program's entry calls it.
int RunStartupWindow();

}  // namespace zelkoria::platform

// --- Entry points: the core implements these (app/form1.cpp) and the backend calls them. ---
namespace zelkoria::app {

// Form1 has just been created, before anything is shown; the program's state starts afresh.
void Form1_Initialize();
// Form1 is on screen with its final position, before the first click. The first call loads
// Form1 (from then on the trap is kept); later calls do nothing, so a backend may report every
// time it finds Form1 on screen.
void Form1_Load();
// Any request to close Form1 other than a way out (the window manager's close, taskkill, the
// end of the session, the end of the message loop): unloads Form1 once, which frees the cursor,
// and ends the program.
[[noreturn]] void Form1_CloseRequested();
// The desktop asks for a screen lock: the locker hears the same request and tries the pointer at
// once, so the confinement is let go before anything is looked at, and the trap then gives way
// as after another client took the keyboard (TrapFacts::lockAskedMs says since when). Before
// the load and after the end it does nothing.
void Form1_LockRequested();
// Something may have changed the trap: Form1 moved, resized, hidden or shown, another window in
// front, a grab or clip lost, or a check the keeper scheduled is due. Between the load and the
// end the core takes, keeps or releases the confinement; otherwise it does nothing.
void Form1_CheckTrap();
// The left button went down, or up, at (x, y) in Form1's client area, in the scene's logical
// pixels (scene::ToLogical), over Form1's own surface or over Picture1: a press and a release on
// the same object is its click (scene::ClickTarget). A backend keeps no pressed state of its own
// and reports an up only after a down of its own.
void Form1_LeftButtonDown(int x, int y);
void Form1_LeftButtonUp(int x, int y);
// A click on an object: the button's own (a native button decides that itself), or one that
// Form1_LeftButtonUp found.
void Form1_Click(scene::ObjectName object);
// A key on the focused object; returns where the focus goes. A press of the focused button
// runs its click before returning (and a way out does not return).
scene::ObjectName Form1_KeyDown(scene::ObjectName focused, scene::Key key, bool shift);

}  // namespace zelkoria::app
