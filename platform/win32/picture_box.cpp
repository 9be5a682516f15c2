// Picture1's window class: paints the GIF from its top-left over the box's back colour, each
// pixel a block as wide as the scale, takes the focus when pressed, and reports its left button
// to Form1, whose core decides what makes a click.
#include "platform/win32/picture_box.h"

#include <windowsx.h>

#include <forward_list>

#include "platform/platform.h"
#include "platform/win32/picture.h"
#include "platform/win32/scene_paint.h"
#include "platform/win32/window.h"
#include "scene/dragon_picture.h"
#include "scene/scale.h"

namespace zelkoria::win32 {
namespace {

constexpr wchar_t kClassName[] = L"ZelkoriaPictureBox";
// Posted by the first paint. Decoding loads the system's codecs, which takes a moment; the
// load, which runs before the first paint, has trapped the player by then.
constexpr UINT kDecodeMessage = WM_APP + 2;

struct PictureBoxState {
  COLORREF back = 0;
  bool decodeAsked = false;
  DecodedPicture picture;
};

PictureBoxState* StateOf(HWND window) {
  return reinterpret_cast<PictureBoxState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Paint(HWND window, PictureBoxState& state) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(window, &ps);
  RECT client;
  ::GetClientRect(window, &client);
  HBRUSH back = ::CreateSolidBrush(state.back);
  ::FillRect(dc, &client, back);
  ::DeleteObject(back);
  if (!state.decodeAsked) {
    state.decodeAsked = true;
    ::PostMessageW(window, kDecodeMessage, 0, 0);
  }
  if (state.picture.bitmap != nullptr) {
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, state.picture.bitmap);
    const int scale = Form1Scale();
    ::SetStretchBltMode(dc, COLORONCOLOR);  // whole pixels, never blended
    ::StretchBlt(dc, 0, 0, state.picture.width * scale, state.picture.height * scale, source, 0, 0,
                 state.picture.width, state.picture.height, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
  }
  ::EndPaint(window, &ps);
}

LRESULT CALLBACK PictureBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PictureBoxState* state = StateOf(window);
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT:
      if (state != nullptr) {
        Paint(window, *state);
        return 0;
      }
      break;
    case kDecodeMessage:
      if (state != nullptr && state->picture.bitmap == nullptr) {
        state->picture = DecodePicture(scene::DragonGif(), state->back);
        ::InvalidateRect(window, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      ::SetFocus(window);
      ReportLeftButton(window, message, lParam);
      return 0;
    case WM_LBUTTONUP:
      ReportLeftButton(window, message, lParam);
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

void RegisterClassOnce(HINSTANCE instance) {
  static const bool registered = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = PictureBoxProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return ::RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

}  // namespace

HWND CreatePictureBox(HWND parent, HINSTANCE instance, const scene::SceneObject& object, int id,
                      int scale) {
  RegisterClassOnce(instance);
  const scene::PixelRect box = scene::ToDevice(scene::BoxPixels(object), scale);
  // The state lives as long as the program, like the window; nothing to free on destroy.
  static std::forward_list<PictureBoxState> states;
  PictureBoxState& state = states.emplace_front();
  state.back = SceneColor(object.back.value_or(scene::kForm1.back));
  return ::CreateWindowExW(0, kClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, box.x, box.y,
                           box.width, box.height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, &state);
}

}  // namespace zelkoria::win32
