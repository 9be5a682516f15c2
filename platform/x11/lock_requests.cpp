// The session bus is watched as a monitor: a lock request is a method call to the screen saver,
// which no match rule of an ordinary connection receives. A monitor gets its copy before the
// call is passed on to the saver, and sends nothing, so the game neither answers nor delays the
// request. Its match rules name the two members alone, so nothing else of the bus reaches the
// game. The system bus needs no monitor: logind's signals are broadcast.
// Both connections run on FLTK's loop by their file descriptors: nothing polls, no thread.
#include "platform/x11/lock_requests.h"

#include <FL/Fl.H>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/x11/sd_bus_library.h"
#include "platform/x11/xwayland.h"

namespace zelkoria::x11 {
namespace {

// What a desktop sends a screen saver to lock: GNOME's, MATE's, Cinnamon's and Xfce's saver
// interfaces, and org.freedesktop.ScreenSaver, all end so. SetActive(false), an unlock, is not
// one, or the trap would come back late after it.
constexpr const char* kSessionRules[] = {"type='method_call',member='Lock'",
                                         "type='method_call',member='SetActive'"};
constexpr std::string_view kSaverSuffix = ".ScreenSaver";

constexpr const char* kSleepRule =
    "type='signal',sender='org.freedesktop.login1',path='/org/freedesktop/login1',"
    "interface='org.freedesktop.login1.Manager',member='PrepareForSleep'";
constexpr const char* kSessionsPath = "/org/freedesktop/login1/session";

struct Connection {
  sd_bus* bus = nullptr;
  int fd = -1;
  bool failed = false;  // the bus refused what the connection is for
};

const SdBusLibrary* g_sd = nullptr;
Connection g_session, g_system;
std::optional<std::uint64_t> g_lockAskedAt;  // steady milliseconds

std::uint64_t NowMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void LockAsked() {
  g_lockAskedAt = NowMs();
  app::Form1_LockRequested();
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A boolean first argument that is true.
bool FirstArgumentTrue(sd_bus_message* message) {
  int value = 0;
  return g_sd->sd_bus_message_read(message, "b", &value) >= 0 && value != 0;
}

// Every message the monitor gets is taken here, so sd-bus answers none of them.
int OnSessionMessage(sd_bus_message* message, void*, sd_bus_error*) {
  std::uint8_t type = 0;
  if (g_sd->sd_bus_message_get_type(message, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL) {
    return 1;
  }
  const char* interface = g_sd->sd_bus_message_get_interface(message);
  const char* member = g_sd->sd_bus_message_get_member(message);
  if (interface == nullptr || member == nullptr || !EndsWith(interface, kSaverSuffix)) return 1;
  if (std::strcmp(member, "Lock") == 0 ||
      (std::strcmp(member, "SetActive") == 0 && FirstArgumentTrue(message))) {
    LockAsked();
  }
  return 1;
}

int OnBecameMonitor(sd_bus_message* reply, void*, sd_bus_error*) {
  if (g_sd->sd_bus_message_is_method_error(reply, nullptr)) g_session.failed = true;
  return 1;
}

int OnPrepareForSleep(sd_bus_message* message, void*, sd_bus_error*) {
  if (FirstArgumentTrue(message)) LockAsked();
  return 1;
}

int OnSessionLock(sd_bus_message*, void*, sd_bus_error*) {
  LockAsked();
  return 1;
}

void Process(int, void* data);
void ProcessDue(void* data) { Process(-1, data); }

void Drop(Connection& connection) {
  if (connection.fd >= 0) Fl::remove_fd(connection.fd);
  Fl::remove_timeout(ProcessDue, &connection);
  if (connection.bus != nullptr) g_sd->sd_bus_close_unref(connection.bus);
  connection = {};
}

// Waits for what sd-bus waits for next: the socket readable (and writable while it has something
// to send), and its own deadline, if any (a call's timeout).
void Arm(Connection& connection) {
  const int events = g_sd->sd_bus_get_events(connection.bus);
  const int fd = g_sd->sd_bus_get_fd(connection.bus);
  if (events < 0 || fd < 0) {
    Drop(connection);
    return;
  }
  if (connection.fd >= 0) Fl::remove_fd(connection.fd);
  connection.fd = fd;
  Fl::add_fd(fd, ((events & POLLIN) ? FL_READ : 0) | ((events & POLLOUT) ? FL_WRITE : 0), Process,
             &connection);
  Fl::remove_timeout(ProcessDue, &connection);
  std::uint64_t deadlineUs = 0;
  if (g_sd->sd_bus_get_timeout(connection.bus, &deadlineUs) > 0 && deadlineUs != UINT64_MAX) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t nowUs = static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
    Fl::add_timeout(deadlineUs > nowUs ? (deadlineUs - nowUs) / 1e6 : 0.0, ProcessDue, &connection);
  }
}

void Process(int, void* data) {
  Connection& connection = *static_cast<Connection*>(data);
  if (connection.bus == nullptr) return;
  int r = 0;
  do {
    r = g_sd->sd_bus_process(connection.bus, nullptr);
  } while (r > 0);
  if (r < 0 || connection.failed || g_sd->sd_bus_is_open(connection.bus) <= 0) {
    Drop(connection);
  } else {
    Arm(connection);
  }
}

// The session bus the desktop gave the game, as sd-bus's own user bus would find it.
std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    return address;
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::string socket = std::string(runtime) + "/bus";
    if (access(socket.c_str(), F_OK) == 0) return "unix:path=" + socket;
  }
  return "";
}

void WatchSessionBus(const std::string& address) {
  Connection& c = g_session;
  if (g_sd->sd_bus_new(&c.bus) < 0) return;
  sd_bus_message* call = nullptr;
  const bool started =
      g_sd->sd_bus_set_address(c.bus, address.c_str()) >= 0 &&
      g_sd->sd_bus_set_bus_client(c.bus, 1) >= 0 && g_sd->sd_bus_set_monitor(c.bus, 1) >= 0 &&
      g_sd->sd_bus_start(c.bus) >= 0 &&
      g_sd->sd_bus_add_filter(c.bus, nullptr, OnSessionMessage, nullptr) >= 0 &&
      g_sd->sd_bus_message_new_method_call(
          c.bus, &call, "org.freedesktop.DBus", "/org/freedesktop/DBus",
          "org.freedesktop.DBus.Monitoring", "BecomeMonitor") >= 0 &&
      g_sd->sd_bus_message_append(call, "asu", 2, kSessionRules[0], kSessionRules[1], 0u) >= 0 &&
      g_sd->sd_bus_call_async(c.bus, nullptr, call, OnBecameMonitor, nullptr, 0) >= 0;
  if (call != nullptr) g_sd->sd_bus_message_unref(call);
  if (started) {
    Arm(c);
  } else {
    Drop(c);
  }
}

// The login session the game runs in: the one the desktop passed down, else the one its process
// belongs to, else the user's graphical one (an app started by the user's service manager).
std::string OwnSessionId() {
  if (const char* id = std::getenv("XDG_SESSION_ID"); id && *id) return id;
  char* id = nullptr;
  if (g_sd->sd_pid_get_session(0, &id) < 0 && g_sd->sd_uid_get_display(getuid(), &id) < 0) {
    return "";
  }
  std::string own = id != nullptr ? id : "";
  std::free(id);
  return own;
}

// The system bus, where sd-bus looks for it; empty when there is none to connect to.
std::string SystemBusAddress() {
  if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); address && *address) {
    return address;
  }
  constexpr const char* kSocket = "/run/dbus/system_bus_socket";
  return access(kSocket, F_OK) == 0 ? std::string("unix:path=") + kSocket : "";
}

void WatchSystemBus() {
  Connection& c = g_system;
  if (g_sd->sd_bus_open_system(&c.bus) < 0) {
    c = {};
    return;
  }
  bool started = g_sd->sd_bus_add_match_async(c.bus, nullptr, kSleepRule, OnPrepareForSleep,
                                              nullptr, nullptr) >= 0;
  char* path = nullptr;
  const std::string session = OwnSessionId();
  if (started && !session.empty() &&
      g_sd->sd_bus_path_encode(kSessionsPath, session.c_str(), &path) >= 0) {
    const std::string rule = "type='signal',sender='org.freedesktop.login1',path='" +
                             std::string(path) +
                             "',interface='org.freedesktop.login1.Session',member='Lock'";
    std::free(path);
    started = g_sd->sd_bus_add_match_async(c.bus, nullptr, rule.c_str(), OnSessionLock, nullptr,
                                           nullptr) >= 0;
  }
  if (started) {
    Arm(c);
  } else {
    Drop(c);
  }
}

// With no bus at all (a bare X session, a container) libsystemd is not even opened.
void Connect(void*) {
  const std::string session = SessionBusAddress();
  const bool system = !SystemBusAddress().empty();
  if (session.empty() && !system) return;
  g_sd = OpenSdBus();
  if (g_sd == nullptr) return;
  if (!session.empty()) WatchSessionBus(session);
  if (system) WatchSystemBus();
}

}  // namespace

void WatchLockRequests() {
  static bool asked = false;
  if (asked) return;
  asked = true;
  if (OnXwayland()) return;
  // Two turns of the loop: FLTK paints what is due between them, so the scene's first paint
  // does not wait for libsystemd either.
  Fl::add_timeout(0.0, [](void*) { Fl::add_timeout(0.0, Connect); });
}

int LockAskedMs() { return g_lockAskedAt ? platform::ElapsedMs(*g_lockAskedAt, NowMs()) : INT_MAX; }

}  // namespace zelkoria::x11
