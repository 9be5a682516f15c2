// The private desktop the benchmarks run on: Xvfb, openbox and a persistent wineserver.
#include "bench/bench_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_process.h"

namespace bench {
namespace fs = std::filesystem;

bool XSession::Start(const std::string& screen) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  // Xvfb writes the display number it picked to the inherited descriptor.
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen,
                   "-nolisten", "tcp"});
  close(pipeFds[1]);
  std::string number;
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  if (server_ < 0 || number.empty()) {
    std::fprintf(stderr, "bench: Xvfb did not start\n");
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  windowManager_ = Spawn({"openbox", "--sm-disable"});
  if (windowManager_ < 0 || !WaitForWindowManager(10000)) {
    std::fprintf(stderr, "bench: openbox did not start\n");
    return false;
  }
  return true;
}

// openbox is ready once it has set _NET_SUPPORTING_WM_CHECK on the root window.
bool XSession::WaitForWindowManager(double timeoutMs) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  bool ready = false;
  for (double end = NowMs() + timeoutMs; !ready && NowMs() < end; SleepMs(20)) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success) {
      ready = count == 1;
      if (data != nullptr) XFree(data);
    }
  }
  XCloseDisplay(display);
  return ready;
}

void XSession::Stop() {
  EndChild(windowManager_);
  EndChild(server_);
  windowManager_ = server_ = -1;
}

bool WineSession::Start(const std::string& prefix, const std::string& keeper) {
  prefix_ = prefix;
  temporary_ = prefix.empty();
  if (temporary_) {
    char pattern[] = "/tmp/bench-wine-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    prefix_ = pattern;
  }
  std::error_code error;
  fs::create_directories(prefix_, error);  // wineserver must be able to chdir there
  setenv("WINEPREFIX", prefix_.c_str(), 1);
  setenv("WINEDEBUG", "-all", 1);
  setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
  started_ = true;
  // The persistent server first, so that wineboot and every run share it.
  if (RunAndWait({"wineserver", "-p"}) != 0) {
    std::fprintf(stderr, "bench: wineserver did not start\n");
    return false;
  }
  if (!fs::exists(fs::path(prefix_) / "system.reg")) {
    std::fprintf(stderr, "bench: creating the Wine prefix %s\n", prefix_.c_str());
    if (RunAndWait({"wineboot", "-i"}) != 0) {
      std::fprintf(stderr, "bench: wineboot failed\n");
      return false;
    }
  }
  if (!keeper.empty()) keeper_ = Spawn({"wine", keeper, "/keep"});
  return true;
}

void WineSession::Stop() {
  if (!started_) return;
  started_ = false;
  EndChild(keeper_);
  keeper_ = -1;
  RunAndWait({"wineserver", "-k"});
  RunAndWait({"wineserver", "-w"});
  std::error_code error;
  if (temporary_) fs::remove_all(prefix_, error);
}

}  // namespace bench
