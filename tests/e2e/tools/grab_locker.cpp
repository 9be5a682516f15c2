// A stand-in screen locker that acts as GNOME Shell and the GTK savers do on a lock request over
// a bus. Like them it hears the bus through GDBus's way: a worker thread reads it and hands each
// request to the main loop, which takes the pointer, then the keyboard, in one try, all or
// nothing, with no other work in between; only once it holds both does it cover the screen with
// an override-redirect window. It holds the lock until it is ended (the unlock). A refused try
// lets both grabs go and is tried again every 10 ms; after a tenth of a second of refusals it ends
// with status 3, so a game that has not let go by then keeps the screen unlocked.
//
//   grab_locker --logind SESSION_PATH   logind's PrepareForSleep(true) on the system bus, and
//                                       Lock on SESSION_PATH
//   grab_locker --saver NAME            owns NAME on the session bus and locks on its Lock() or
//                                       SetActive(true), at /NAME with the dots as slashes
//
// It logs "listening" once it hears the bus, then when its bus thread heard the request and when
// each grab was answered and how, in CLOCK_MONOTONIC microseconds: "heard <what> at <us>",
// "pointer grab <ok|AlreadyGrabbed|...> at <us> (try <n>)", "keyboard grab ... at <us>", then
// "locked at <us>".
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

Display* g_display = nullptr;
Window g_cover = 0;
// The bus thread's word to the main loop: what was heard, and when.
int g_wake = -1;
std::atomic<const char*> g_request{nullptr};
std::atomic<long long> g_heardAt{0};

long long NowUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

const char* GrabName(int status) {
  switch (status) {
    case GrabSuccess:
      return "ok";
    case AlreadyGrabbed:
      return "AlreadyGrabbed";
    case GrabInvalidTime:
      return "GrabInvalidTime";
    case GrabNotViewable:
      return "GrabNotViewable";
    case GrabFrozen:
      return "GrabFrozen";
    default:
      return "unknown";
  }
}

// Both grabs in one try, all or nothing; the log is written after the grabs, so it costs them
// nothing. True when it holds both.
bool TryBoth(int attempt) {
  const Window root = DefaultRootWindow(g_display);
  const int pointer =
      XGrabPointer(g_display, root, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  const long long pointerAt = NowUs();
  int keyboard = GrabSuccess;
  long long keyboardAt = 0;
  if (pointer == GrabSuccess) {
    keyboard = XGrabKeyboard(g_display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    keyboardAt = NowUs();
  }
  std::printf("pointer grab %s at %lld (try %d)\n", GrabName(pointer), pointerAt, attempt);
  if (pointer == GrabSuccess) {
    std::printf("keyboard grab %s at %lld\n", GrabName(keyboard), keyboardAt);
  }
  if (pointer == GrabSuccess && keyboard == GrabSuccess) return true;
  XUngrabKeyboard(g_display, CurrentTime);
  XUngrabPointer(g_display, CurrentTime);
  XSync(g_display, False);
  std::printf("refused: both grabs let go\n");
  return false;
}

// On the main loop: the first request locks. A refused try is tried again every 10 ms for a
// tenth of a second, as ksmserver does once: the game is to let go within a few milliseconds of
// the request, whoever hears it first (a locker as quick as the game can win the very first
// try, which the run's margin line shows).
void Lock(const char* what, long long heard) {
  std::printf("heard %s at %lld\n", what, heard);
  constexpr int kTries = 11;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    if (TryBoth(attempt)) {
      XMapRaised(g_display, g_cover);
      XSync(g_display, False);
      std::printf("locked at %lld\n", NowUs());
      return;
    }
    if (attempt < kTries) usleep(10000);
  }
  std::printf("no lock after %d tries\n", kTries);
  std::exit(3);
}

// On the bus thread: the first request is handed to the main loop.
void Heard(const char* what) {
  const char* none = nullptr;
  if (!g_request.compare_exchange_strong(none, what)) return;
  g_heardAt = NowUs();
  const std::uint64_t one = 1;
  if (write(g_wake, &one, sizeof one) != sizeof one) std::exit(2);
}

int OnSleep(sd_bus_message* message, void*, sd_bus_error*) {
  int starting = 0;
  if (sd_bus_message_read(message, "b", &starting) >= 0 && starting) {
    Heard("PrepareForSleep(true)");
  }
  return 0;
}

int OnSessionLock(sd_bus_message*, void*, sd_bus_error*) {
  Heard("Session.Lock");
  return 0;
}

int OnLockCall(sd_bus_message* call, void*, sd_bus_error*) {
  Heard("Lock()");
  return sd_bus_reply_method_return(call, "");
}

int OnSetActive(sd_bus_message* call, void*, sd_bus_error*) {
  int active = 0;
  if (const int r = sd_bus_message_read(call, "b", &active); r < 0) return r;
  if (active) Heard("SetActive(true)");
  return sd_bus_reply_method_return(call, "");
}

const sd_bus_vtable kSaver[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_METHOD("Lock", "", "", OnLockCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetActive", "b", "", OnSetActive, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

int Fail(const char* what, int r) {
  std::fprintf(stderr, "grab_locker: %s: %s\n", what, std::strerror(-r));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "--logind" && mode != "--saver") {
    std::fprintf(stderr, "usage: grab_locker (--logind SESSION_PATH | --saver NAME)\n");
    return 2;
  }
  g_display = XOpenDisplay(nullptr);
  if (g_display == nullptr) {
    std::fprintf(stderr, "grab_locker: cannot open the display\n");
    return 2;
  }
  const int screen = DefaultScreen(g_display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(g_display, screen);
  g_cover =
      XCreateWindow(g_display, RootWindow(g_display, screen), 0, 0, DisplayWidth(g_display, screen),
                    DisplayHeight(g_display, screen), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XSync(g_display, False);

  sd_bus* bus = nullptr;
  int r = 0;
  if (mode == "--logind") {
    if ((r = sd_bus_open_system(&bus)) < 0) return Fail("the system bus", r);
    r = sd_bus_match_signal(bus, nullptr, "org.freedesktop.login1", "/org/freedesktop/login1",
                            "org.freedesktop.login1.Manager", "PrepareForSleep", OnSleep, nullptr);
    if (r >= 0) {
      r = sd_bus_match_signal(bus, nullptr, "org.freedesktop.login1", argv[2],
                              "org.freedesktop.login1.Session", "Lock", OnSessionLock, nullptr);
    }
    if (r < 0) return Fail("listening to logind", r);
  } else {
    if ((r = sd_bus_open_user(&bus)) < 0) return Fail("the session bus", r);
    std::string path = std::string("/") + argv[2];
    for (char& c : path) c = c == '.' ? '/' : c;
    r = sd_bus_add_object_vtable(bus, nullptr, path.c_str(), argv[2], kSaver, nullptr);
    if (r >= 0) r = sd_bus_request_name(bus, argv[2], 0);
    if (r < 0) return Fail("owning the saver's name", r);
  }
  g_wake = eventfd(0, EFD_CLOEXEC);
  if (g_wake < 0) return Fail("eventfd", -errno);
  std::thread([bus] {
    for (;;) {
      int r = sd_bus_process(bus, nullptr);
      if (r < 0) std::exit(Fail("the bus", r));
      if (r > 0) continue;
      if ((r = sd_bus_wait(bus, UINT64_MAX)) < 0 && r != -EINTR) std::exit(Fail("the bus", r));
    }
  }).detach();
  std::printf("listening\n");
  pollfd wake{g_wake, POLLIN, 0};
  while (poll(&wake, 1, -1) < 0 && errno == EINTR) {
  }
  Lock(g_request.load(), g_heardAt.load());
  for (;;) pause();  // locked until ended
}
