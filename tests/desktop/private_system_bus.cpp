// Its bus is a plain dbus-daemon with a configuration of its own: a session bus lets no other
// user connect, and the game may play as a locker's account while the harness is root.
#include "private_system_bus.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "polling.h"

namespace desktop {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(30);

// Every user connects, owns and sends; nothing is activated.
std::string BusConfiguration(const std::string& socket) {
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <listen>unix:path=" +
         socket +
         "</listen>\n"
         "  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n"
         "    <allow user=\"*\"/>\n"
         "    <allow own=\"*\"/>\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

}  // namespace

PrivateSystemBus::PrivateSystemBus(const LockerAccount& account, const std::string& logPath)
    : log_(logPath) {
  dir_ = std::make_unique<UserScratchDir>(account);
  const std::string socket = dir_->path() + "/system_bus_socket";
  const std::string config = dir_->path() + "/system-bus.conf";
  std::ofstream(config) << BusConfiguration(socket);
  address_ = "unix:path=" + socket;
  bus_ = Child::Spawn({"dbus-daemon", "--nofork", "--config-file=" + config}, {}, log_);
  // The socket takes connections once the daemon listens: tried until one starts.
  int failure = 0;
  const bool connected = PollUntil(kStartLimit, [&] {
    if (!bus_.Running()) return true;
    sd_bus* bus = nullptr;
    if ((failure = sd_bus_new(&bus)) >= 0 &&
        (failure = sd_bus_set_address(bus, address_.c_str())) >= 0 &&
        (failure = sd_bus_set_bus_client(bus, 1)) >= 0 && (failure = sd_bus_start(bus)) >= 0) {
      connection_ = bus;
      return true;
    }
    sd_bus_unref(bus);
    return false;
  });
  if (!connected || connection_ == nullptr) {
    throw std::runtime_error("the private system bus did not take a connection (" +
                             std::string(strerror(-failure)) + "); its log:\n" + TailOfFile(log_));
  }
}

PrivateSystemBus::~PrivateSystemBus() {
  if (connection_) sd_bus_flush_close_unref(connection_);
  bus_.Stop();
}

sd_bus* PrivateSystemBus::Own(const char* name) {
  if (const int r = sd_bus_request_name(connection_, name, 0); r < 0) {
    throw std::runtime_error(std::string("owning ") + name + " failed: " + strerror(-r));
  }
  return connection_;
}

std::string PrivateSystemBus::Log() const { return TailOfFile(log_); }

}  // namespace desktop
