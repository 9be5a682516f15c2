// Form1 and its native children: creation from the scene table and the events they deliver.
#pragma once

#include <windows.h>

#include <optional>

#include "scene/scene.h"

namespace zelkoria::win32 {

// Posted once Form1 is on screen; its handler runs the core's load.
inline constexpr UINT kLoadMessage = WM_APP + 1;

// Creates Form1 (hidden) with the button and the picture box. Returns nullptr on failure.
HWND CreateForm1(HINSTANCE instance);
HWND Form1Window();
// The scale Form1 is drawn at: chosen for its monitor when it is made, again when Windows moves
// it to a monitor of another density.
int Form1Scale();

// The native window of a button or picture box; nullptr for what is painted on Form1.
HWND ObjectWindow(scene::ObjectName object);
std::optional<scene::ObjectName> ObjectOfWindow(HWND window);

}  // namespace zelkoria::win32
