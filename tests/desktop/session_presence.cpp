// sd-bus, on a thread of its own that alone touches the connection once the name is owned; an
// eventfd wakes it for a new delay or to stop. Mutter's idle watches fire each time the idle
// time reaches theirs; a user-active watch fires once, at the next input.
#include "session_presence.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace desktop {
namespace {

constexpr const char* kPresencePath = "/org/gnome/SessionManager/Presence";
constexpr const char* kPresenceInterface = "org.gnome.SessionManager.Presence";
constexpr const char* kIdleMonitorName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kIdleMonitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr unsigned kAvailable = 0, kIdle = 3;  // gnome-session's status values

// Adds one to the eventfd's counter, which makes it readable and so ends the serving thread's
// poll; several wakes before a read add up and are drained by one read.
void Wake(int fd) {
  const uint64_t one = 1;
  if (write(fd, &one, sizeof one) < 0) {
  }
}

}  // namespace

// sd-bus callbacks for the Presence object and the idle monitor's signal. Each gets the
// StandInPresence as its userdata and, as a friend, reaches its private state; sd_bus_process
// dispatches them inside Serve.
struct PresenceVtable {
  static int Status(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                    void* self, sd_bus_error*) {
    return sd_bus_message_append(reply, "u", static_cast<StandInPresence*>(self)->status_);
  }
  // The shell sets the status itself when the user picks one; taken as it is.
  static int SetStatus(sd_bus_message* call, void* self, sd_bus_error*) {
    unsigned status = 0;
    // A call whose argument is not a uint returns the negative error, which sd-bus turns into an
    // error reply, and the status stays as it was.
    if (const int r = sd_bus_message_read(call, "u", &status); r < 0) return r;
    static_cast<StandInPresence*>(self)->SetStatus(status);
    return sd_bus_reply_method_return(call, "");
  }
  static int WatchFired(sd_bus_message* message, void* self, sd_bus_error*) {
    unsigned id = 0;
    // Watch ids here use 0 for "none", so a signal carrying 0, or one that cannot be read, is
    // dropped rather than matching an unset idleWatch_ or activeWatch_.
    if (sd_bus_message_read(message, "u", &id) >= 0 && id != 0) {
      static_cast<StandInPresence*>(self)->WatchFired(id);
    }
    return 0;
  }
};

// The status property is marked as emitting change, which lets SetStatus send PropertiesChanged
// for it.
const sd_bus_vtable kPresence[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("status", "u", PresenceVtable::Status, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_METHOD("SetStatus", "u", "", PresenceVtable::SetStatus, 0),
    SD_BUS_SIGNAL("StatusChanged", "u", 0), SD_BUS_VTABLE_END};

// Each step runs only while the previous ones succeeded. The object and the signal match are in
// place before the name is requested, so a caller that finds the name also finds the Presence
// object.
StandInPresence::StandInPresence(const std::string& address) {
  int r = sd_bus_new(&bus_);
  if (r >= 0) r = sd_bus_set_address(bus_, address.c_str());
  // Makes the connection say Hello to the bus as a client, which it needs before it can own a
  // name.
  if (r >= 0) r = sd_bus_set_bus_client(bus_, 1);
  if (r >= 0) r = sd_bus_start(bus_);
  if (r >= 0) {
    r = sd_bus_add_object_vtable(bus_, nullptr, kPresencePath, kPresenceInterface, kPresence, this);
  }
  if (r >= 0) {
    r = sd_bus_match_signal(bus_, nullptr, nullptr, kIdleMonitorPath, kIdleMonitorName,
                            "WatchFired", PresenceVtable::WatchFired, this);
  }
  // With no flags, the request fails when another connection owns the name, and the constructor
  // throws.
  if (r >= 0) r = sd_bus_request_name(bus_, "org.gnome.SessionManager", 0);
  if (r < 0) {
    sd_bus_flush_close_unref(bus_);
    throw std::runtime_error(std::string("the stand-in session presence failed: ") + strerror(-r));
  }
  wake_ = eventfd(0, EFD_CLOEXEC);
  // The thread starts last. From here on only Serve touches bus_, until the destructor has joined
  // it.
  thread_ = std::thread([this] { Serve(); });
}

StandInPresence::~StandInPresence() {
  // stop_ is set before the wake, so the loop sees it as soon as poll returns. The thread is
  // joined before the eventfd and the bus it uses are closed.
  stop_ = true;
  Wake(wake_);
  thread_.join();
  close(wake_);
  sd_bus_flush_close_unref(bus_);
}

void StandInPresence::IdleAfter(std::chrono::milliseconds delay) {
  // Serve picks up the change on its next turn. For example, IdleAfter(300ms) makes idleMs_ 300
  // against a watchedMs_ of 0, so the watch is placed.
  idleMs_ = delay.count();
  Wake(wake_);
}

void StandInPresence::Serve() {
  while (!stop_) {
    if (idleMs_ != watchedMs_) WatchIdleMonitor();
    // A positive result means a message was handled and more may be queued, so the loop runs again
    // without polling. A negative result ends the thread.
    const int r = sd_bus_process(bus_, nullptr);
    if (r < 0) return;
    if (r > 0) continue;
    pollfd fds[2] = {{sd_bus_get_fd(bus_), static_cast<short>(sd_bus_get_events(bus_)), 0},
                     {wake_, POLLIN, 0}};
    // A watch not yet placed (mutter not up yet) is tried again soon.
    poll(fds, 2, idleMs_ != watchedMs_ ? 200 : -1);
    // The counter is drained, so the next poll blocks again until a new Wake.
    if (fds[1].revents & POLLIN) {
      uint64_t count = 0;
      if (read(wake_, &count, sizeof count) < 0) {
      }
    }
  }
}

void StandInPresence::WatchIdleMonitor() {
  sd_bus_message* reply = nullptr;
  // The old watch is removed first and the result of that call is not checked. A delay of 0 then
  // leaves no watch, and watchedMs_ becomes 0.
  if (idleWatch_ != 0) {
    sd_bus_call_method(bus_, kIdleMonitorName, kIdleMonitorPath, kIdleMonitorName, "RemoveWatch",
                       nullptr, nullptr, "u", idleWatch_);
    idleWatch_ = 0;
  }
  // The atomic is read once, so watchedMs_ records the delay that was actually watched. An
  // IdleAfter that arrives during these calls still differs and is taken on the next turn.
  const long long ms = idleMs_;
  if (ms > 0) {
    if (sd_bus_call_method(bus_, kIdleMonitorName, kIdleMonitorPath, kIdleMonitorName,
                           "AddIdleWatch", nullptr, &reply, "t", static_cast<uint64_t>(ms)) < 0 ||
        sd_bus_message_read(reply, "u", &idleWatch_) < 0) {
      sd_bus_message_unref(reply);
      // watchedMs_ keeps its old value, so Serve's 200 ms poll tries again.
      return;  // mutter is not up yet
    }
    sd_bus_message_unref(reply);
  }
  watchedMs_ = ms;
}

void StandInPresence::WatchFired(unsigned id) {
  // The idle watch stays placed and fires again each time the idle time reaches it. The
  // user-active watch added here fires only once, so it is cleared when it fires.
  if (id == idleWatch_) {
    SetStatus(kIdle);
    sd_bus_message* reply = nullptr;
    if (sd_bus_call_method(bus_, kIdleMonitorName, kIdleMonitorPath, kIdleMonitorName,
                           "AddUserActiveWatch", nullptr, &reply, "") >= 0) {
      sd_bus_message_read(reply, "u", &activeWatch_);
    }
    sd_bus_message_unref(reply);
  } else if (id == activeWatch_) {
    activeWatch_ = 0;
    SetStatus(kAvailable);
  }
}

void StandInPresence::SetStatus(unsigned status) {
  // Nothing is emitted when the status is unchanged; otherwise both StatusChanged and the property
  // change go out.
  if (status == status_) return;
  status_ = status;
  sd_bus_emit_signal(bus_, kPresencePath, kPresenceInterface, "StatusChanged", "u", status);
  sd_bus_emit_properties_changed(bus_, kPresencePath, kPresenceInterface, "status", nullptr);
}

}  // namespace desktop
