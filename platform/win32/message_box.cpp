// ShowMessage: the system's modal box, placed over Form1's client area, with the cursor's
// confinement kept in force while it is open.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/confine_cursor.h"
#include "platform/win32/trap_watch.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window.h"
#include "scene/geometry.h"
#include "scene/message_layout.h"

namespace zelkoria::win32 {
namespace {

// The box's own thread runs its modal loop; these hooks live only while it is open.
thread_local HHOOK t_placeHook = nullptr;
thread_local HHOOK t_watchHook = nullptr;

// Windows makes a box wide enough for its caption; Wine makes it as wide as its text, and the
// window manager's title bar then shows "Zelkoria" cut short. Such a box is widened as the
// game's own X11 box is, its contents moved along to stay in the middle.
void WidenForTitle(HWND box) {
  RECT frame{};
  ::GetWindowRect(box, &frame);
  const int width = frame.right - frame.left;
  if (width >= scene::kMessageBoxMinWidth) return;
  const int shift = (scene::kMessageBoxMinWidth - width) / 2;
  ::SetWindowPos(box, nullptr, 0, 0, scene::kMessageBoxMinWidth, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT place{};
    ::GetWindowRect(child, &place);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    ::SetWindowPos(child, nullptr, place.left + shift, place.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Over Form1's client area and inside the confinement, where the confined cursor reaches OK.
void Place(HWND box) {
  HWND form1 = Form1Window();
  RECT area{};
  ::GetClientRect(form1, &area);
  ::MapWindowPoints(form1, nullptr, reinterpret_cast<POINT*>(&area), 2);
  RECT bounds = area;
  ConfinementRect(&bounds);
  RECT frame{};
  ::GetWindowRect(box, &frame);
  const auto pixels = [](const RECT& r) {
    return scene::PixelRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  };
  const scene::PixelRect placed = scene::PlaceBoxFrame(
      pixels(area), pixels(bounds), frame.right - frame.left, frame.bottom - frame.top);
  ::SetWindowPos(box, nullptr, placed.x, placed.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsMessageBox(HWND window) {
  wchar_t name[8] = {};
  ::GetClassNameW(window, name, 8);
  return ::lstrcmpW(name, L"#32770") == 0;  // the dialog class MessageBoxW creates
}

LRESULT CALLBACK PlaceHook(int code, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ::CallNextHookEx(t_placeHook, code, wParam, lParam);
  if (code == HCBT_ACTIVATE && IsMessageBox(reinterpret_cast<HWND>(wParam))) {
    Place(reinterpret_cast<HWND>(wParam));
    ::UnhookWindowsHookEx(t_placeHook);
    t_placeHook = nullptr;
  }
  return result;
}

// The box taking the foreground is what drops the confinement (under Wine, and on some
// activation changes on Windows), so each activation or focus change seen by this thread asks
// for the clip again, and the box's pointer input counts as Form1's. A box is also widened here
// if need be.
LRESULT CALLBACK WatchHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    switch (sent->message) {
      case WM_INITDIALOG:
        // The box's layout is final only now (Wine activates the box, and so places it, while
        // its buttons are still being laid out).
        if (IsMessageBox(sent->hwnd)) {
          WidenForTitle(sent->hwnd);
          Place(sent->hwnd);
        }
        break;
      case WM_ACTIVATE:
      case WM_ACTIVATEAPP:
      case WM_NCACTIVATE:
      case WM_SETFOCUS:
        AskForClipAgain();
        break;
      case WM_SETCURSOR:
        NotePointerInput();
        break;
    }
  }
  return ::CallNextHookEx(t_watchHook, code, wParam, lParam);
}

}  // namespace
}  // namespace zelkoria::win32

namespace zelkoria::platform {

void ShowMessage(std::string_view text) {
  namespace w = win32;
  const std::wstring body = w::Widen(text);
  const std::wstring title = w::Widen(scene::kApplicationTitle);
  const DWORD thread = ::GetCurrentThreadId();
  w::t_placeHook = ::SetWindowsHookExW(WH_CBT, w::PlaceHook, nullptr, thread);
  w::t_watchHook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, w::WatchHook, nullptr, thread);
  ::MessageBoxW(w::Form1Window(), body.c_str(), title.c_str(), MB_OK);
  if (w::t_watchHook != nullptr) ::UnhookWindowsHookEx(w::t_watchHook);
  if (w::t_placeHook != nullptr) ::UnhookWindowsHookEx(w::t_placeHook);
  w::t_watchHook = w::t_placeHook = nullptr;
  // Posted: after a way out's box the release and the end come first, and nothing is retaken.
  w::RequestTrapCheck();
}

}  // namespace zelkoria::platform
