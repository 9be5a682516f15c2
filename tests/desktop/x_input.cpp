// XTest-based input, flushed and synced after each move so the server has it before we look.
#include "x_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace desktop {
namespace {

void Settle(Display* display, Pace pace) {
  // XSync waits until the server has handled every request sent so far.
  XSync(display, False);
  // Lets the game's event loop see one event before the next arrives, as with a real hand.
  if (pace == Pace::Hand) std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

}  // namespace

bool HasXTest(Display* display) {
  int event = 0, error = 0, major = 0, minor = 0;
  // Only whether XTest is present counts; the version numbers are dropped.
  return XTestQueryExtension(display, &event, &error, &major, &minor);
}

void WarpPointer(Display* display, Point root) {
  // Moves the pointer directly rather than through XTest's fake device.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, root.x, root.y);
  XSync(display, False);
}

void FakeMotion(Display* display, Point root) {
  // CurrentTime makes XTest send the motion without delay.
  XTestFakeMotionEvent(display, DefaultScreen(display), root.x, root.y, CurrentTime);
  XSync(display, False);
}

void ButtonDownAt(Display* display, Point root, unsigned button, Pace pace) {
  // The pointer is moved and settled first, so the press lands at `root`.
  FakeMotion(display, root);
  Settle(display, pace);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  Settle(display, pace);
}

void ButtonUpAt(Display* display, Point root, unsigned button, Pace pace) {
  FakeMotion(display, root);
  Settle(display, pace);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  Settle(display, pace);
}

// Each half moves to `root` again, so the release happens at the same place.
void ClickAt(Display* display, Point root, unsigned button, Pace pace) {
  ButtonDownAt(display, root, button, pace);
  ButtonUpAt(display, root, button, pace);
}

void TapKey(Display* display, KeySym key, bool shift, Pace pace) {
  // XKeysymToKeycode gives 0 when no key in the current keymap carries the keysym.
  const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
  const KeyCode code = XKeysymToKeycode(display, key);
  // Shift goes down before the key and comes up after it, so the key reads as shifted.
  if (shift) XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  Settle(display, pace);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
  Settle(display, pace);
}

bool GrabPointer(Display* display) {
  // The grab is on the root window, with both modes async, and takes presses and releases for this
  // client; only GrabSuccess counts as grabbed.
  const int result =
      XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask | ButtonReleaseMask,
                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XSync(display, False);
  return result == GrabSuccess;
}

void UngrabPointer(Display* display) {
  XUngrabPointer(display, CurrentTime);
  XSync(display, False);
}

bool GrabKeyboard(Display* display) {
  const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  XSync(display, False);
  return result == GrabSuccess;
}

void UngrabKeyboard(Display* display) {
  XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
}

// Move, press and release are queued together and sent by one XFlush, with no settling and no wait
// for the server in between.
void JumpAndClick(Display* display, Point root, Jump jump) {
  if (jump == Jump::Warp) {
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, root.x, root.y);
  } else {
    XTestFakeMotionEvent(display, DefaultScreen(display), root.x, root.y, CurrentTime);
  }
  // Button 1 is pressed and released at once.
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

void SendDeleteWindow(Display* display, Window client) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = client;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask, the message goes to the client that created the window. This is the close
  // request a window manager sends.
  XSendEvent(display, client, False, NoEventMask, &event);
  XSync(display, False);
}

// The data fills l[0] onward in order; the rest stay 0 from the zeroed event.
void AskWindowManager(Display* display, Window window, const char* type,
                      std::initializer_list<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  int i = 0;
  for (const long item : data) event.xclient.data.l[i++] = item;
  // Sent to the root window with the substructure masks, so the window manager, which selects
  // those on the root, receives it.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
}

}  // namespace desktop
