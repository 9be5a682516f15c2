// Form1: the top-level window, its children made from the scene table, and the window
// procedure that hands mouse, command, activation and close events to the core, and the size
// and dpi messages to the size defence (fixed_size.cpp) and the dpi change (dpi_change.cpp).
#include "platform/win32/window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/command_button.h"
#include "platform/win32/dpi_change.h"
#include "platform/win32/fixed_size.h"
#include "platform/win32/input_watch.h"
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

namespace zelkoria::win32 {
namespace {

constexpr wchar_t kClassName[] = L"ZelkoriaForm1";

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
      NotePointerOver();
      NotePointerInput();
      break;  // the class cursor, as usual
    case WM_INPUT:
      NoteRawInput(reinterpret_cast<HRAWINPUT>(lParam));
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
      RestateSizeAgain(window);
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MAXIMIZED) RefuseMaximise(window);
      if (wParam == SIZE_RESTORED) KeepFixedSizeAfter(window);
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
  const SIZE frame = Form1FrameSize();
  g_form1 = ::CreateWindowExW(kForm1ExStyle, kClassName, Widen(scene::kForm1.caption).c_str(),
                              kForm1Style, CW_USEDEFAULT, CW_USEDEFAULT, frame.cx, frame.cy,
                              nullptr, nullptr, instance, nullptr);
  if (g_form1 == nullptr) return nullptr;
  // Only a window has a monitor and so a dpi: the scale is chosen now, while it is hidden.
  const UINT dpi = WindowDpi(g_form1);
  g_scale = ChooseScale(dpi, ::MonitorFromWindow(g_form1, MONITOR_DEFAULTTONEAREST), kForm1Style,
                        kForm1ExStyle);
  const SIZE size = Form1FrameSize();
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

void SetForm1Scale(int scale) { g_scale = scale; }

SIZE Form1FrameSize() {
  const UINT dpi = g_form1 != nullptr ? WindowDpi(g_form1) : scene::kDefaultDpi;
  return WindowSizeFor(g_scale, dpi, kForm1Style, kForm1ExStyle);
}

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
