// The listener waits on the X connection and on a pipe that says stop, so it uses no CPU while
// nothing happens and ends at once when told. Only the listener's thread uses the connection
// once the grab is in place.
#include "lock_hotkey.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

namespace desktop {
namespace {

int g_grabError = 0;

int NoteGrabError(Display*, XErrorEvent* error) {
  g_grabError = error->error_code;
  return 0;
}

}  // namespace

LockHotkey::LockHotkey(const std::string& displayName, KeySym key, std::vector<std::string> command,
                       EnvChanges env, std::string logPath)
    : command_(std::move(command)), env_(std::move(env)), logPath_(std::move(logPath)) {
  display_ = XOpenDisplay(displayName.c_str());
  if (display_ == nullptr) throw std::runtime_error("the lock key cannot open " + displayName);
  code_ = XKeysymToKeycode(display_, key);
  if (code_ == 0) {
    XCloseDisplay(display_);
    throw std::runtime_error("the lock key's keysym has no keycode on " + displayName);
  }
  // A key grabbed by another client already is a BadAccess, reported asynchronously: catch it
  // around this one call.
  XSync(display_, False);
  g_grabError = 0;
  const auto previous = XSetErrorHandler(NoteGrabError);
  XGrabKey(display_, code_, AnyModifier, DefaultRootWindow(display_), False, GrabModeAsync,
           GrabModeAsync);
  XSync(display_, False);
  XSetErrorHandler(previous);
  if (g_grabError != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) {
    XCloseDisplay(display_);
    throw std::runtime_error("the lock key could not be grabbed on " + displayName);
  }
  listener_ = std::thread([this] { Listen(); });
}

LockHotkey::~LockHotkey() {
  const char stop = 's';
  if (write(stopPipe_[1], &stop, 1) != 1) {
    // The listener then ends with the connection below; nothing else to do.
  }
  listener_.join();
  close(stopPipe_[0]);
  close(stopPipe_[1]);
  XCloseDisplay(display_);
  std::lock_guard lock(mutex_);
  for (Child& command : commands_) command.Stop();
}

std::optional<std::chrono::steady_clock::time_point> LockHotkey::LastStart() const {
  std::lock_guard lock(mutex_);
  return lastStart_;
}

void LockHotkey::Listen() {
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
  for (;;) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != KeyPress || event.xkey.keycode != code_) continue;
      std::lock_guard lock(mutex_);
      lastStart_ = std::chrono::steady_clock::now();
      commands_.push_back(Child::Spawn(command_, env_, logPath_));
      ++started_;
    }
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    if (fds[0].revents & (POLLHUP | POLLERR)) return;
  }
}

}  // namespace desktop
