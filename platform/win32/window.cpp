// Form1: the top-level window, its children made from the scene table, and the window
// procedure that hands mouse, command, activation and close events to the core.
#include "platform/win32/window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/command_button.h"
#include "platform/win32/font.h"
#include "platform/win32/picture_box.h"
#include "platform/win32/scene_paint.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/system_library.h"
#include "platform/win32/trap_watch.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_icon.h"
#include "scene/geometry.h"
#include "scene/keyboard.h"
#include "scene/scale.h"
#include "scene/text_layout.h"

namespace zelkoria::win32 {
namespace {

constexpr wchar_t kClassName[] = L"ZelkoriaForm1";
// A thin frame with a caption, and only what Form1's attributes allow in it (none of the
// system menu, the size box and the minimise and maximise buttons, as it is).
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_BORDER | WS_CLIPCHILDREN |
                         (scene::kForm1.controlBox ? WS_SYSMENU : 0) |
                         (scene::kForm1.resizable ? WS_THICKFRAME : 0) |
                         (scene::kForm1.minButton ? WS_MINIMIZEBOX : 0) |
                         (scene::kForm1.maxButton ? WS_MAXIMIZEBOX : 0);
constexpr DWORD kExStyle = 0;

struct Child {
  scene::ObjectName object;
  HWND window;
};

HWND g_form1 = nullptr;
int g_scale = 1;
std::vector<Child> g_children;  // the native children, in creation order
HWND g_lastFocus = nullptr;     // the child to give the focus back to on reactivation

// The documentation asks for it before a common control is made; loaded here, after the trap,
// rather than imported, which would load comctl32 before it.
void InitCommonControls() {
  using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  if (auto init = SystemFunction<Init>(L"comctl32.dll", "InitCommonControlsEx")) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    init(&controls);
  }
}

void CreateChildren(HWND form1, HINSTANCE instance) {
  InitCommonControls();
  int id = 1;
  for (const scene::SceneObject& object : scene::kScene) {
    HWND window = nullptr;
    if (object.kind == scene::ObjectKind::CommandButton) {
      window = CreateCommandButton(form1, instance, object, id++, g_scale);
    } else if (object.kind == scene::ObjectKind::PictureBox) {
      window = CreatePictureBox(form1, instance, object, id++, g_scale);
    }
    if (window != nullptr) g_children.push_back({object.id, window});
  }
  g_lastFocus = ObjectWindow(scene::InitialFocus());
}

// Form1's fixed size, frame included: the client area at the scale, with the frame for the
// window's dpi (the dpi of the default screen before Form1 exists).
SIZE FrameSize() {
  const UINT dpi = g_form1 != nullptr ? WindowDpi(g_form1) : scene::kDefaultDpi;
  return WindowSizeFor(g_scale, dpi, kStyle, kExStyle);
}

// Posted when a resize was refused, to size the window again as it already is: under Wine the
// refusal happens while an X window manager's resize is handled, and only a later SetWindowPos
// of the program's own tells the manager the size and that the window is neither maximised nor
// fullscreen. The manager may mark it maximised only after resizing it, so the size is told
// once more a moment later.
constexpr UINT kRestateSizeMessage = WM_APP + 3;
constexpr UINT_PTR kRestateSizeTimer = 1;
constexpr UINT kRestateSizeAgainMs = 300;
// A manager that answers with the size it was refused within this long insists: the window then
// takes that size, and the trap follows its client area, rather than the two fighting.
constexpr DWORD kInsistMs = 1000;

struct RefusedSize {
  SIZE size{};
  DWORD at = 0;
};
RefusedSize g_refused;

// No size box, yet another program (or, under Wine, an X window manager's maximise, fullscreen
// or resize) may still size the window: it keeps its size, unless the manager insists.
void KeepFixedSize(HWND window, WINDOWPOS* position) {
  if ((position->flags & SWP_NOSIZE) || ::IsIconic(window)) return;
  const SIZE frame = FrameSize();
  if (position->cx == frame.cx && position->cy == frame.cy) return;
  const DWORD now = ::GetTickCount();
  if (position->cx == g_refused.size.cx && position->cy == g_refused.size.cy &&
      now - g_refused.at < kInsistMs) {
    return;
  }
  g_refused = {{position->cx, position->cy}, now};
  position->cx = frame.cx;
  position->cy = frame.cy;
  ::PostMessageW(window, kRestateSizeMessage, 0, 0);
  ::SetTimer(window, kRestateSizeTimer, kRestateSizeAgainMs, nullptr);
}

// Maximised by another program (Wine does so for an X window manager's maximise), the window
// is restored; otherwise it is sized again as it already is.
void RestateSize(HWND window) {
  if (::IsZoomed(window)) {
    ::ShowWindow(window, SW_RESTORE);
    return;
  }
  const SIZE frame = FrameSize();
  ::SetWindowPos(window, nullptr, 0, 0, frame.cx, frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(window, &ps);
  const scene::PixelRect area = scene::ToDevice(scene::ClientArea(), g_scale);
  HDC buffer = ::CreateCompatibleDC(dc);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, area.width, area.height);
  HGDIOBJ old = ::SelectObject(buffer, bitmap);
  PaintForm1(buffer, g_scale);
  ::BitBlt(dc, 0, 0, area.width, area.height, buffer, 0, 0, SRCCOPY);
  ::SelectObject(buffer, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(buffer);
  ::EndPaint(window, &ps);
}

void OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = ::GetFocus();
    if (ObjectOfWindow(focus)) g_lastFocus = focus;
    RequestTrapCheck();
    return;
  }
  // A plain top-level window would keep the focus itself; the focused child gets it back.
  if (g_lastFocus != nullptr) ::SetFocus(g_lastFocus);
  AskForClipAgain();
}


// The window has moved to a monitor of another density: everything is laid out and drawn anew
// at the scale for it, in the place Windows suggests, and the confinement is taken again for
// the new client area.
void OnDpiChanged(HWND window, UINT dpi, const RECT& suggested) {
  g_scale =
      ChooseScale(dpi, ::MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), kStyle, kExStyle);
  const SIZE size = WindowSizeFor(g_scale, dpi, kStyle, kExStyle);
  ::SetWindowPos(window, nullptr, suggested.left, suggested.top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  for (const Child& child : g_children) {
    const scene::PixelRect box =
        scene::ToDevice(scene::BoxPixels(scene::Find(child.object)), g_scale);
    ::MoveWindow(child.window, box.x, box.y, box.width, box.height, TRUE);
    ::SendMessageW(child.window, WM_SETFONT,
                   reinterpret_cast<WPARAM>(SceneFont(scene::kFontPixels * g_scale)), TRUE);
  }
  SetWindowIcons(window, g_scale);
  ::InvalidateRect(window, nullptr, FALSE);
  app::Form1_CheckTrap();
}

// Asked before WM_DPICHANGED: the size that keeps the client area a whole multiple of the scene.
bool ScaledSizeFor(HWND window, UINT dpi, SIZE* size) {
  const int scale =
      ChooseScale(dpi, ::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kStyle, kExStyle);
  *size = WindowSizeFor(scale, dpi, kStyle, kExStyle);
  return true;
}

LRESULT CALLBACK Form1Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the double-buffered WM_PAINT covers every pixel
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      ReportLeftButton(window, message, lParam);
      return 0;
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        if (const auto object = ObjectOfWindow(reinterpret_cast<HWND>(lParam))) {
          app::Form1_Click(*object);
        }
      }
      return 0;
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(::GetStockObject(BLACK_BRUSH));
    case WM_ACTIVATE:
      OnActivate(wParam);
      return 0;
    case WM_SETFOCUS:
      if (g_lastFocus != nullptr) ::SetFocus(g_lastFocus);
      return 0;
    case WM_SETCURSOR:
      NotePointerInput();
      break;  // the class cursor, as usual
    case WM_INPUT:
      NotePointerMotion();
      break;  // DefWindowProc frees the input
    case WM_WINDOWPOSCHANGING:
      KeepFixedSize(window, reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case kRestateSizeMessage:
      RestateSize(window);
      return 0;
    case WM_TIMER:
      if (wParam != kRestateSizeTimer) break;
      ::KillTimer(window, kRestateSizeTimer);
      RestateSize(window);
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MAXIMIZED) ::PostMessageW(window, kRestateSizeMessage, 0, 0);
      RequestTrapCheck();  // minimised too: the clip is let go while Form1 is iconic
      return 0;
    case WM_MOVE:
      RequestTrapCheck();
      return 0;
    case WM_DISPLAYCHANGE:
      AskForClipAgain();
      return 0;
    case WM_WTSSESSION_CHANGE:
      if (wParam == WTS_SESSION_UNLOCK) AskForClipAgain();
      return 0;
    case kCheckTrapMessage:
      app::Form1_CheckTrap();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(window, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case kGetDpiScaledSize:
      return ScaledSizeFor(window, static_cast<UINT>(wParam), reinterpret_cast<SIZE*>(lParam));
    case WM_CLOSE:
      app::Form1_CloseRequested();  // does not return
    case WM_QUERYENDSESSION:
      SessionMayEnd();
      return TRUE;  // never in the way of a logoff or shutdown
    case WM_ENDSESSION:
      if (wParam) app::Form1_CloseRequested();
      SessionGoesOn();
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND CreateForm1(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = Form1Proc;
  windowClass.hInstance = instance;
  windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = nullptr;  // painted in WM_PAINT in the form's back colour
  windowClass.lpszClassName = kClassName;
  if (::RegisterClassExW(&windowClass) == 0) return nullptr;

  // Start-up position 3 is the platform's default placement: CW_USEDEFAULT.
  static_assert(scene::kForm1.startUpPosition == 3);
  const SIZE frame = FrameSize();
  g_form1 = ::CreateWindowExW(kExStyle, kClassName, Widen(scene::kForm1.caption).c_str(), kStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, frame.cx, frame.cy, nullptr, nullptr,
                              instance, nullptr);
  if (g_form1 == nullptr) return nullptr;
  // Only a window has a monitor and so a dpi: the scale is chosen now, while it is hidden.
  const UINT dpi = WindowDpi(g_form1);
  g_scale =
      ChooseScale(dpi, ::MonitorFromWindow(g_form1, MONITOR_DEFAULTTONEAREST), kStyle, kExStyle);
  const SIZE size = FrameSize();
  if (size.cx != frame.cx || size.cy != frame.cy) {
    ::SetWindowPos(g_form1, nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetWindowIcons(g_form1, g_scale);
  app::Form1_Initialize();
  return g_form1;
}

void CreateForm1Children(HWND form1) {
  CreateChildren(form1, reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(form1, GWLP_HINSTANCE)));
  if (::GetActiveWindow() == form1 && g_lastFocus != nullptr) ::SetFocus(g_lastFocus);
}

HWND Form1Window() { return g_form1; }

void ReportLeftButton(HWND from, UINT message, LPARAM lParam) {
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::MapWindowPoints(from, g_form1, &at, 1);
  const int x = scene::ToLogical(at.x, g_scale), y = scene::ToLogical(at.y, g_scale);
  if (message == WM_LBUTTONDOWN) {
    ::SetCapture(from);  // the up comes here wherever the pointer is then
    app::Form1_LeftButtonDown(x, y);
  } else if (message == WM_LBUTTONUP && ::GetCapture() == from) {  // the up of our own down
    ::ReleaseCapture();
    app::Form1_LeftButtonUp(x, y);
  }
}

int Form1Scale() { return g_scale; }

HWND ObjectWindow(scene::ObjectName object) {
  for (const Child& child : g_children) {
    if (child.object == object) return child.window;
  }
  return nullptr;
}

std::optional<scene::ObjectName> ObjectOfWindow(HWND window) {
  for (const Child& child : g_children) {
    if (window != nullptr && child.window == window) return child.object;
  }
  return std::nullopt;
}

}  // namespace zelkoria::win32
