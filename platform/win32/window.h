// Form1 and its native children: creation from the scene table and the events they deliver.
#pragma once

#include <windows.h>

#include <optional>

#include "scene/scene.h"

namespace zelkoria::win32 {

// A thin frame with a caption, and only what Form1's attributes allow in it (none of the
// system menu, the size box and the minimise and maximise buttons, as it is).
inline constexpr DWORD kForm1Style =
    WS_OVERLAPPED | WS_CAPTION | WS_BORDER | WS_CLIPCHILDREN |
    (scene::kForm1.controlBox ? WS_SYSMENU : 0) | (scene::kForm1.resizable ? WS_THICKFRAME : 0) |
    (scene::kForm1.minButton ? WS_MINIMIZEBOX : 0) | (scene::kForm1.maxButton ? WS_MAXIMIZEBOX : 0);
inline constexpr DWORD kForm1ExStyle = 0;

// Creates Form1, hidden and without children. Returns nullptr on failure.
HWND CreateForm1(HINSTANCE instance);
// The button and the picture box, once the trap is taken: the button alone wakes the common
// controls and the font system.
void CreateForm1Children(HWND form1);
HWND Form1Window();
// A left button's down or up on Form1 or on Picture1 (`from`), for the core to decide whether it
// is a click; `from` holds the pointer from the down to the up.
void ReportLeftButton(HWND from, UINT message, LPARAM lParam);
// The scale Form1 is drawn at: chosen for its monitor when it is made, again when Windows moves
// it to a monitor of another density (SetForm1Scale, dpi_change.cpp).
int Form1Scale();
void SetForm1Scale(int scale);
// Form1's fixed size, frame included: the client area at the scale, with the frame for the
// window's dpi (the dpi of the default screen before Form1 exists).
SIZE Form1FrameSize();

// The native window of a button or picture box; nullptr for what is painted on Form1.
HWND ObjectWindow(scene::ObjectName object);
std::optional<scene::ObjectName> ObjectOfWindow(HWND window);

}  // namespace zelkoria::win32
