// Xvfb reports its display number through -displayfd; a window manager is ready once it says so
// on the root (openbox also owns WM_S0) and frames a window.
#include "display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "polling.h"

namespace desktop {
namespace {

constexpr auto kServerStartLimit = std::chrono::seconds(15);

// Reads the display number Xvfb writes (digits and a newline) within the limit; -1 otherwise.
int ReadDisplayNumber(int fd, Child& xvfb) {
  std::string digits;
  const auto deadline = std::chrono::steady_clock::now() + kServerStartLimit;
  while (std::chrono::steady_clock::now() < deadline && xvfb.Running()) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n <= 0) break;
    if (c == '\n') return digits.empty() ? -1 : std::stoi(digits);
    digits += c;
  }
  return -1;
}

bool WindowManagerReady(Display* display, bool ownsWmS0) {
  const Atom wmS0 = XInternAtom(display, "WM_S0", False);
  if (ownsWmS0 && XGetSelectionOwner(display, wmS0) == None) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    XA_WINDOW, &type, &format, &count, &after, &data);
  const bool present = rc == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return present;
}

bool Reparented(Display* display, Window window) {
  Window root = None, parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
  if (children) XFree(children);
  return parent != root;
}

// openbox owns WM_S0 before it handles map requests, and one that comes in that gap is lost.
// A throwaway window that the manager frames proves it manages windows; a lost one is retried.
// It takes no input, so the manager never focuses it: a focus change of the manager's own, made
// after the last event it saw, would outdate the time it later offers the game the focus with
// (X ignores a focus request older than the last change, and Wine 10 takes the focus only so).
bool WindowManagerFramesWindows(Display* display, Child& manager) {
  const auto deadline = std::chrono::steady_clock::now() + kServerStartLimit;
  while (manager.Running() && std::chrono::steady_clock::now() < deadline) {
    const Window probe =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(display, probe, &hints);
    XMapWindow(display, probe);
    XSync(display, False);
    const bool framed =
        PollUntil(std::chrono::milliseconds(500), [&] { return Reparented(display, probe); });
    XDestroyWindow(display, probe);
    XSync(display, False);
    if (framed) return true;
  }
  return false;
}

}  // namespace

PrivateDisplay::PrivateDisplay(const std::string& logDir, bool withWindowManager,
                               const std::string& screen, const std::string& manager)
    : logDir_(logDir), manager_(manager) {
  StartXvfb(screen);
  if (withWindowManager) StartWindowManager();
}

PrivateDisplay::~PrivateDisplay() {
  windowManager_.Stop();
  xvfb_.Stop();
}

bool PrivateDisplay::EndServer(int signal) {
  xvfb_.Signal(signal);
  return xvfb_.WaitExit(kServerStartLimit).has_value();
}

void PrivateDisplay::StartXvfb(const std::string& screen) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  const std::string log = logDir_ + "/xvfb.log";
  try {
    xvfb_ = Child::Spawn(
        {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-dpi", "96", "-nolisten", "tcp"}, {},
        log, fds[1]);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  close(fds[1]);
  const int number = ReadDisplayNumber(fds[0], xvfb_);
  close(fds[0]);
  if (number < 0) {
    xvfb_.Stop();
    throw std::runtime_error("Xvfb did not report a display number within 15 s; its log:\n" +
                             TailOfFile(log));
  }
  char name[16];  // snprintf: GCC 12 warns falsely (-Wrestrict) on short string concatenation
  std::snprintf(name, sizeof name, ":%d", number);
  name_ = name;
}

// fluxbox keeps its settings under $HOME: the test's log directory, so nothing else is touched.
// Its style's wallpaper would run fbsetbg, which with no setter installed opens a message window
// that takes the focus; the overlay leaves the root as it is ("none" still runs fbsetbg).
void PrivateDisplay::StartWindowManager() {
  const std::string log = logDir_ + "/" + manager_ + ".log";
  const bool openbox = manager_ == "openbox";
  if (manager_ == "fluxbox") {
    std::filesystem::create_directories(logDir_ + "/.fluxbox");
    std::ofstream(logDir_ + "/.fluxbox/overlay") << "background: unset\n";
  }
  windowManager_ = openbox ? Child::Spawn({"openbox", "--sm-disable"}, {{"DISPLAY", name_}}, log)
                           : Child::Spawn({manager_}, {{"DISPLAY", name_}, {"HOME", logDir_}}, log);
  Display* display = XOpenDisplay(name_.c_str());
  if (display == nullptr) throw std::runtime_error("cannot open the private display " + name_);
  const bool ready =
      PollUntil(
          kServerStartLimit,
          [&] { return !windowManager_.Running() || WindowManagerReady(display, openbox); }) &&
      windowManager_.Running() && WindowManagerFramesWindows(display, windowManager_);
  XCloseDisplay(display);
  if (!ready) {
    throw std::runtime_error(manager_ + " did not start managing windows on " + name_ +
                             "; its log:\n" + TailOfFile(log));
  }
}

}  // namespace desktop
