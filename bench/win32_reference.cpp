// The least a Win32 program can do to match the game's start: show a window with a 482 x 417
// client area, clip the cursor to it and draw one line of text. Compared against under Wine.
// With /keep it only holds a hidden window, which keeps Wine's desktop process alive between
// the benchmark's runs so that no run pays for starting it again.
#include <windows.h>

#include <cstring>

namespace {

constexpr int kWidth = 482;
constexpr int kHeight = 417;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr wchar_t kText[] = L"貴方は人身バイヤーに捕まり";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      SetTextColor(dc, RGB(0, 255, 255));
      SetBkMode(dc, TRANSPARENT);
      TextOutW(dc, 360, 8, kText, static_cast<int>(sizeof kText / sizeof kText[0] - 1));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  const bool keeper = std::strstr(commandLine, "/keep") != nullptr;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = L"ZelkoriaReference";
  RegisterClassW(&windowClass);

  RECT frame{0, 0, kWidth, kHeight};
  AdjustWindowRect(&frame, kStyle, FALSE);
  HWND window =
      CreateWindowExW(0, windowClass.lpszClassName, keeper ? L"bench keeper" : L"Zelkoria", kStyle,
                      CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                      frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  MSG message;
  if (keeper) {
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
  }
  ShowWindow(window, show);
  UpdateWindow(window);

  RECT client;
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  OffsetRect(&client, origin.x, origin.y);
  ClipCursor(&client);

  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
