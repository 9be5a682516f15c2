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
#include "platform/win32/wide_text.h"
#include "scene/geometry.h"
#include "scene/keyboard.h"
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
  const scene::PixelRect box = scene::BoxPixels(object);
  HWND button = ::CreateWindowExW(
      0, L"BUTTON", Widen(caption).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER,
      box.x, box.y, box.width, box.height, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (button != nullptr)
    ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(SceneFont()), FALSE);
  return button;
}

void CreateChildren(HWND form1, HINSTANCE instance) {
  int id = 1;
  for (const scene::SceneObject& object : scene::kScene) {
    HWND window = nullptr;
    if (object.kind == scene::ObjectKind::CommandButton) {
      window = CreateButton(form1, instance, object, id++);
    } else if (object.kind == scene::ObjectKind::PictureBox) {
      window = CreatePictureBox(form1, instance, object, id++);
    }
    if (window != nullptr) g_children.push_back({object.id, window});
  }
  g_lastFocus = ObjectWindow(scene::InitialFocus());
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(window, &ps);
  const scene::PixelRect area = scene::ClientArea();
  HDC buffer = ::CreateCompatibleDC(dc);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, area.width, area.height);
  HGDIOBJ old = ::SelectObject(buffer, bitmap);
  PaintForm1(buffer);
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

void OnLeftButtonUp(LPARAM lParam) {
  if (!g_pressed) return;
  g_pressed = false;
  ::ReleaseCapture();
  const auto target =
      scene::ClickTarget(g_press.x, g_press.y, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  if (target) app::Form1_Click(*target);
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
      g_press = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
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
  return g_form1;
}

HWND Form1Window() { return g_form1; }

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
