// The program's life: Form1 shown and loaded, the message loop until the end;
// and the toolkit services the core asks for.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/fault_guard.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/trap_watch.h"
#include "platform/win32/window.h"

namespace zelkoria::platform {
namespace {

// No window, no game: one line where it can be read (a console, or Wine's terminal; a plain
// Windows start has no such handle and the write quietly fails).
void ReportNoWindow() {
  static const char message[] = "zelkoria: cannot create the window (no display to show it on?)\n";
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), message, sizeof message - 1, &written, nullptr);
}

}  // namespace

int RunStartupWindow() {
  win32::InstallFaultGuard();
  HWND form1 = win32::CreateForm1(::GetModuleHandleW(nullptr));
  if (form1 == nullptr) {
    ReportNoWindow();
    return 1;
  }
  ::ShowWindow(form1, SW_SHOWNORMAL);
  // Shown, Form1 has its final place: the player is trapped before the children and the first
  // paint, the slow part of the start (common controls, fonts, the picture). The trap keeper
  // takes the rectangle again if the system was not ready for it yet.
  app::Form1_Load();
  win32::CreateForm1Children(form1);
  win32::WatchSessionUnlock(form1);
  win32::WatchPointerMotion(form1);
  ::UpdateWindow(form1);

  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (win32::RouteKey(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // A WM_QUIT (Form1 destroyed, or one posted to this thread from outside) or a failed read ends
  // the loop: a close like any other, since Windows would keep the clip after the program.
  app::Form1_CloseRequested();
}

void EndProgram() { ::ExitProcess(0); }

WindowHandle Form1Handle() { return reinterpret_cast<WindowHandle>(win32::Form1Window()); }

std::uint32_t SystemColorRgb(int index) {
  const COLORREF color = ::GetSysColor(index);  // 0x00BBGGRR
  return (std::uint32_t{GetRValue(color)} << 16) | (std::uint32_t{GetGValue(color)} << 8) |
         GetBValue(color);
}

}  // namespace zelkoria::platform
