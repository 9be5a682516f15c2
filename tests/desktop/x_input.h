// The player's hands: pointer warps and XTest motion, clicks and keys, and a WM close request.
#pragma once

#include <X11/Xlib.h>

#include <initializer_list>

#include "geometry.h"

namespace desktop {

// How input is paced: as a hand would, each event given a moment to be seen before the next; or
// at once, for a benchmark that times what follows from the moment the input was sent.
enum class Pace { Hand, AtOnce };

// True when the server offers XTest, which everything below but the warp needs.
bool HasXTest(Display* display);
// Moves the pointer with XWarpPointer to a root position.
void WarpPointer(Display* display, Point root);
// Moves the pointer as a real mouse would (XTestFakeMotionEvent) to a root position.
void FakeMotion(Display* display, Point root);
// Moves to the root position, then presses or releases a mouse button (1 left, 3 right).
void ButtonDownAt(Display* display, Point root, unsigned button = 1, Pace pace = Pace::Hand);
void ButtonUpAt(Display* display, Point root, unsigned button = 1, Pace pace = Pace::Hand);
// Both at the same spot: a click.
void ClickAt(Display* display, Point root, unsigned button = 1, Pace pace = Pace::Hand);
// Presses and releases a key, with Shift held around it when asked.
void TapKey(Display* display, KeySym key, bool shift = false, Pace pace = Pace::Hand);
// Another client holding the pointer: an active grab on the root window by this connection.
// While it is held, the game's own grab fails, and XTest clicks go to this client.
bool GrabPointer(Display* display);
void UngrabPointer(Display* display);
// Another client holding the keyboard, as every screen locker does: an active grab on the root.
bool GrabKeyboard(Display* display);
void UngrabKeyboard(Display* display);
// How another client sends the pointer somewhere at once.
enum class Jump { Warp, AbsoluteMotion };
// Sends the pointer to a root position and clicks there straight after, with nothing in between
// and nothing waited for: a client trying to slip a click past a pointer grab.
void JumpAndClick(Display* display, Point root, Jump jump);
// What openbox sends when a window's close button is pressed: WM_PROTOCOLS / WM_DELETE_WINDOW.
void SendDeleteWindow(Display* display, Window client);

// The source indication of a pager or a taskbar in the window manager's client messages.
inline constexpr long kFromAPager = 2;
// What a pager, a taskbar or a script asks of the window manager about a window or the root:
// the client message `type` with up to five data items.
void AskWindowManager(Display* display, Window window, const char* type,
                      std::initializer_list<long> data);

}  // namespace desktop
