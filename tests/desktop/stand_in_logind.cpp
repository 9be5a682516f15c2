// sd-bus, the library the game listens with; the desktop's questions are answered by the bus's
// own thread, the session's locked hint passed to its functions as their data.
#include "stand_in_logind.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <stdexcept>

namespace desktop {
namespace {

// The well-known name this harness owns on the private system bus.
constexpr const char* kLogindName = "org.freedesktop.login1";

int GetSession(sd_bus_message* call, void*, sd_bus_error*) {
  const char* id = nullptr;
  // The id is read only so that a call without a string argument gets an error reply; its value is
  // not used.
  if (const int r = sd_bus_message_read(call, "s", &id); r < 0) return r;
  return sd_bus_reply_method_return(call, "o", StandInLogind::OwnSessionPath().c_str());
}

int SetLockedHint(sd_bus_message* call, void* lockedHint, sd_bus_error*) {
  // The userdata is &lockedHint_: reading "b" writes 0 or 1 straight into that int.
  if (const int r = sd_bus_message_read(call, "b", static_cast<int*>(lockedHint)); r < 0) {
    return r;
  }
  return sd_bus_reply_method_return(call, "");
}

int LockedHint(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
               void* lockedHint, sd_bus_error*) {
  // Returns the same int that SetLockedHint last wrote, 0 until the desktop sets it.
  return sd_bus_message_append(reply, "b", *static_cast<int*>(lockedHint));
}

int Active(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
           sd_bus_error*) {
  // The session always reports itself as active.
  return sd_bus_message_append(reply, "b", 1);
}

const sd_bus_vtable kManager[] = {SD_BUS_VTABLE_START(0),
                                  SD_BUS_METHOD("GetSession", "s", "o", GetSession, 0),
                                  SD_BUS_VTABLE_END};

// LockedHint carries no emits-change flag, so setting it sends no PropertiesChanged.
const sd_bus_vtable kSession[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_PROPERTY("Active", "b", Active, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("LockedHint", "b", LockedHint, 0, 0),
    SD_BUS_METHOD("SetLockedHint", "b", "", SetLockedHint, 0), SD_BUS_VTABLE_END};

}  // namespace

std::string SessionPath(const std::string& escapedId) {
  // For example, "_31" gives "/org/freedesktop/login1/session/_31".
  return std::string(kLogindPath) + "/session/" + escapedId;
}

// bus_ is declared before connection_, so it is built first and connection_ can come from
// bus_.Own.
StandInLogind::StandInLogind(const LockerAccount& account, const std::string& logDir)
    : bus_(account, logDir + "/system-bus.log"), connection_(bus_.Own(kLogindName)) {
  int r = sd_bus_add_object_vtable(connection_, nullptr, kLogindPath,
                                   "org.freedesktop.login1.Manager", kManager, nullptr);
  if (r >= 0) {
    // The session's userdata points to lockedHint_, which lives as long as this object.
    r = sd_bus_add_object_vtable(connection_, nullptr, OwnSessionPath().c_str(),
                                 "org.freedesktop.login1.Session", kSession, &lockedHint_);
  }
  if (r < 0) {
    throw std::runtime_error(std::string("the stand-in logind's objects failed: ") + strerror(-r));
  }
  // Both objects are registered before serving starts, so no call can reach a path with nothing on
  // it.
  bus_.StartServing();
}

std::chrono::steady_clock::time_point StandInLogind::Send(const std::string& path,
                                                          const std::string& interface,
                                                          const std::string& member,
                                                          std::optional<bool> argument) {
  // For example, "Session" gives "org.freedesktop.login1.Session".
  const std::string fullInterface = std::string(kLogindName) + "." + interface;
  const auto held = bus_.Hold();
  // The moment is taken after Hold returns and just before the emit, so the time Hold's call takes
  // is not counted.
  const auto sent = std::chrono::steady_clock::now();
  // With an argument the signal carries one boolean, as in PrepareForSleep(true); without one it
  // carries nothing.
  const int r = argument ? sd_bus_emit_signal(connection_, path.c_str(), fullInterface.c_str(),
                                              member.c_str(), "b", static_cast<int>(*argument))
                         : sd_bus_emit_signal(connection_, path.c_str(), fullInterface.c_str(),
                                              member.c_str(), nullptr);
  if (r < 0) throw std::runtime_error("sending " + member + " failed: " + strerror(-r));
  // Writes the signal out now instead of leaving it queued on the connection.
  sd_bus_flush(connection_);
  return sent;
}

}  // namespace desktop
