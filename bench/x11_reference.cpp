// The least an X11 program can do to match the game's start, grab first: map a 482 x 417 window,
// confine the pointer to it the moment it is mapped, and only then open the Japanese font (IPA
// Gothic here) with Xft and draw one line. The benchmark driver compares against it.
// `--scale N` does the same at N times 96 dpi: the window and the line's size N times larger,
// as the game draws itself there.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr unsigned kWidth = 482;
constexpr unsigned kHeight = 417;
constexpr char kText[] = "貴方は人身バイヤーに捕まり";

void SleepMs(long ms) {
  timespec pause{0, ms * 1000000L};
  nanosleep(&pause, nullptr);
}

// Grabbing fails until the window is viewable, or while another client holds a grab.
void ConfinePointer(Display* display, Window window) {
  for (;;) {
    int status = XGrabPointer(display, window, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                              window, None, CurrentTime);
    if (status == GrabSuccess) return;
    SleepMs(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 1;
  if (argc == 3 && std::strcmp(argv[1], "--scale") == 0) scale = std::atoi(argv[2]);
  if (argc != 1 && (argc != 3 || scale < 1)) {
    std::fprintf(stderr, "usage: x11_reference [--scale N]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_reference: cannot open display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  Window root = RootWindow(display, screen);
  Window window = XCreateSimpleWindow(display, root, 0, 0, kWidth * scale, kHeight * scale, 0,
                                      BlackPixel(display, screen), BlackPixel(display, screen));
  XStoreName(display, window, "Zelkoria");
  XSelectInput(display, window, ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);

  XEvent event;
  // Only structure events are taken here: an Expose stays queued for the loop below.
  do XMaskEvent(display, StructureNotifyMask, &event);
  while (event.type != MapNotify);
  ConfinePointer(display, window);

  Visual* visual = DefaultVisual(display, screen);
  Colormap colormap = DefaultColormap(display, screen);
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "monospace:lang=ja:pixelsize=%d", 12 * scale);
  XftFont* font = XftFontOpenName(display, screen, pattern);
  XftDraw* draw = XftDrawCreate(display, window, visual, colormap);
  XRenderColor cyanRender{0, 0xffff, 0xffff, 0xffff};
  XftColor cyan;
  XftColorAllocValue(display, visual, colormap, &cyanRender, &cyan);

  for (;;) {
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0 && font != nullptr) {
      XftDrawStringUtf8(draw, &cyan, font, 360 * scale, 8 * scale + font->ascent,
                        reinterpret_cast<const FcChar8*>(kText), sizeof kText - 1);
      XFlush(display);
    }
  }
}
