// The whole seam between the game's core and the platform that hosts it.
// Exactly one backend (platform/x11, platform/win32, or platform/fake for tests) implements
// the functions declared here; the core implements the entry points at the bottom and the
// backend calls them. No OS or toolkit header is included on either side of this file.
#pragma once

#include <cstdint>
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

// --- The four user32 calls the confinement is written against. Results are not examined. ---

// Fills rect with Form1's client area in its own client coordinates (left = top = 0).
bool GetClientRect(WindowHandle window, RECT* rect);
// Turns a client coordinate into a screen coordinate.
bool ClientToScreen(WindowHandle window, POINT* point);
// Moves rect by (dx, dy).
bool OffsetRect(RECT* rect, int dx, int dy);
// With a rectangle: keeps the cursor inside it, system-wide, until the next call.
// With nullptr: lets the cursor move over the whole screen again; harmless when free.
bool ClipCursor(const RECT* rect);

// --- Toolkit services the core asks for. ---

// Form1's native handle; called by the confinement at load.
WindowHandle Form1Handle();
// Shows a modal box titled with the application title, the given UTF-8 text (lines separated
// by '\n', already wrapped by the core), one OK button and no icon. Returns once it is closed.
void ShowMessage(std::string_view text);
// Ends the program at once with status 0; no unload notification, no further handler.
[[noreturn]] void EndProgram();
// The platform's colour for a system colour number (the OLE colour 0x800000NN).
std::uint32_t SystemColorRgb(int index);  // 0x00RRGGBB

// Creates Form1 from the scene and runs it until the program ends; the program's entry calls it.
int RunStartupWindow();

}  // namespace zelkoria::platform

// --- Entry points: the core implements these (app/form1.cpp) and the backend calls them. ---
namespace zelkoria::app {

// Once Form1 is on screen with its final position, before the first click.
void Form1_Load();
// Any close of Form1 other than EndProgram; the core never sets cancel.
void Form1_Unload(bool& cancel);
// Form1's client area has moved on screen since the load or the last move (another program or
// the window manager moved the window). Between load and unload the confinement moves with it.
void Form1_Moved();
// A click on an object (use scene::HitTest / scene::ClickTarget for what is painted on Form1).
void Form1_Click(scene::ObjectName object);
// A key on the focused object; returns where the focus goes. A press of the focused button
// runs its click before returning (and a way out does not return).
scene::ObjectName Form1_KeyDown(scene::ObjectName focused, scene::Key key, bool shift);

}  // namespace zelkoria::app
