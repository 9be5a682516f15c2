// Form1: the top-level window, its children made from the scene table, and the window
// procedure that hands mouse, command, activation and close events to the core.
#include "platform/win32/window.h"

#include <windowsx.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/clip_keeper.h"
#include "platform/win32/font.h"
#include "platform/win32/picture_box.h"
#include "platform/win32/scene_paint.h"
#include "platform/win32/screen_scale.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_icon.h"
#include "scene/geometry.h"
#include "scene/keyboard.h"
#include "scene/scale.h"
#include "scene/text_layout.h"

namespace zelkoria::win32 {
namespace {

constexpr wchar_t kClassName[] = L"ZelkoriaForm1";
// A thin fixed frame with a caption and nothing in it: no system menu, no size box.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_BORDER | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

struct Child {
  scene::ObjectName object;
  HWND window;
};

HWND g_form1 = nullptr;
int g_scale = 1;
std::vector<Child> g_children;  // the native children, in creation order
HWND g_lastFocus = nullptr;     // the child to give the focus back to on reactivation
bool g_loaded = false;
bool g_unloaded = false;
bool g_pressed = false;  // a left press on Form1's own surface awaits its release
POINT g_press{};

HWND CreateButton(HWND parent, HINSTANCE instance, const scene::SceneObject& object, int id) {
  std::string caption;
  for (const std::string& line : scene::ButtonCaptionLines(object)) {
    if (!caption.empty()) caption += "\r\n";
    caption += line;
  }
  const scene::PixelRect box = scene::ToDevice(scene::BoxPixels(object), g_scale);
  HWND button = ::CreateWindowExW(
      0, L"BUTTON", Widen(caption).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER,
      box.x, box.y, box.width, box.height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (button != nullptr) {
    ::SendMessageW(button, WM_SETFONT,
                   reinterpret_cast<WPARAM>(SceneFont(scene::kFontPixels * g_scale)), FALSE);
  }
  return button;
}

void CreateChildren(HWND form1, HINSTANCE instance) {
  int id = 1;
  for (const scene::SceneObject& object : scene::kScene) {
    HWND window = nullptr;
    if (object.kind == scene::ObjectKind::CommandButton) {
      window = CreateButton(form1, instance, object, id++);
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

// Every close other than a way out: the core releases the cursor, the window goes, the loop ends.
void Unload() {
  if (g_unloaded) return;
  g_unloaded = true;
  bool cancel = false;  // never set by the core, and not honoured: the window always closes
  app::Form1_Unload(cancel);
  ::DestroyWindow(g_form1);
}

void OnActivate(WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = ::GetFocus();
    if (ObjectOfWindow(focus)) g_lastFocus = focus;
    return;
  }
  // A plain top-level window would keep the focus itself; the focused child gets it back.
  if (g_lastFocus != nullptr) ::SetFocus(g_lastFocus);
  RestoreLostConfinement();
}

// Where a mouse message happened, in the scene's logical pixels.
POINT LogicalPoint(LPARAM lParam) {
  return {scene::ToLogical(GET_X_LPARAM(lParam), g_scale),
          scene::ToLogical(GET_Y_LPARAM(lParam), g_scale)};
}

void OnLeftButtonUp(LPARAM lParam) {
  if (!g_pressed) return;
  g_pressed = false;
  ::ReleaseCapture();
  const POINT release = LogicalPoint(lParam);
  const auto target = scene::ClickTarget(g_press.x, g_press.y, release.x, release.y);
  if (target) app::Form1_Click(*target);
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
  if (g_loaded && !g_unloaded) app::Form1_Moved();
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
      g_pressed = true;
      g_press = LogicalPoint(lParam);
      ::SetCapture(window);
      return 0;
    case WM_LBUTTONUP:
      OnLeftButtonUp(lParam);
      return 0;
    case WM_CAPTURECHANGED:
      g_pressed = false;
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
    case kLoadMessage:
      if (!g_loaded) {
        g_loaded = true;
        app::Form1_Load();
        // The children come after the trap: the button alone wakes the common controls and
        // the font system. They are still there before the first paint.
        CreateChildren(window,
                       reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(window, GWLP_HINSTANCE)));
        if (::GetActiveWindow() == window && g_lastFocus != nullptr) ::SetFocus(g_lastFocus);
      }
      return 0;
    case WM_MOVE:  // the client area's new place; the core takes the confinement along
      if (g_loaded && !g_unloaded) app::Form1_Moved();
      return 0;
    case WM_DPICHANGED:
      OnDpiChanged(window, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case kGetDpiScaledSize:
      return ScaledSizeFor(window, static_cast<UINT>(wParam), reinterpret_cast<SIZE*>(lParam));
    case WM_CLOSE:
      Unload();
      return 0;
    case WM_QUERYENDSESSION:
      Unload();
      return TRUE;  // never in the way of a logoff or shutdown
    case WM_ENDSESSION:
      if (wParam) Unload();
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

  const scene::PixelRect client = scene::ClientArea();
  RECT frame{0, 0, client.width, client.height};
  ::AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  g_form1 = ::CreateWindowExW(kExStyle, kClassName, Widen(scene::kForm1.caption).c_str(), kStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  if (g_form1 == nullptr) return nullptr;
  // Only a window has a monitor and so a dpi: the scale is chosen now, while it is hidden.
  const UINT dpi = WindowDpi(g_form1);
  g_scale =
      ChooseScale(dpi, ::MonitorFromWindow(g_form1, MONITOR_DEFAULTTONEAREST), kStyle, kExStyle);
  const SIZE size = WindowSizeFor(g_scale, dpi, kStyle, kExStyle);
  if (size.cx != frame.right - frame.left || size.cy != frame.bottom - frame.top) {
    ::SetWindowPos(g_form1, nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetWindowIcons(g_form1, g_scale);
  return g_form1;
}

HWND Form1Window() { return g_form1; }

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
