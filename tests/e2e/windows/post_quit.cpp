// Another Windows program asking the game's message loop to end: a WM_QUIT posted to the thread
// of Form1 (`post_quit thread`, PostThreadMessage) or to Form1 itself (`post_quit window`,
// PostMessage), as any process may. Exits 0 once posted, 1 when Form1 is not found or the post
// fails. Run under Wine by the end-to-end tests.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const bool toWindow = argc > 1 && std::strcmp(argv[1], "window") == 0;
  HWND form1 = ::FindWindowW(L"ZelkoriaForm1", nullptr);
  if (form1 == nullptr) {
    std::fputs("post_quit: no Form1 (window class ZelkoriaForm1)\n", stderr);
    return 1;
  }
  const DWORD thread = ::GetWindowThreadProcessId(form1, nullptr);
  const BOOL posted =
      toWindow ? ::PostMessageW(form1, WM_QUIT, 0, 0) : ::PostThreadMessageW(thread, WM_QUIT, 0, 0);
  if (!posted) {
    std::fprintf(stderr, "post_quit: the post failed (error %lu)\n", ::GetLastError());
    return 1;
  }
  std::printf("post_quit: WM_QUIT posted to %s of thread %lu\n", toWindow ? "Form1" : "the thread",
              thread);
  return 0;
}
