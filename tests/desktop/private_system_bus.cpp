// Its bus is a plain dbus-daemon with a configuration of its own: a session bus lets no other
// user connect, and the game may play as a locker's account while the harness is root.
#include "private_system_bus.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <time.h>
#include <unistd.h>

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
  if (server_.joinable()) {
    stop_ = true;
    const uint64_t one = 1;
    if (write(wake_, &one, sizeof one) < 0) {
    }
    server_.join();
    close(wake_);
  }
  if (connection_) sd_bus_flush_close_unref(connection_);
  bus_.Stop();
}

void PrivateSystemBus::StartServing() {
  wake_ = eventfd(0, EFD_CLOEXEC);
  server_ = std::thread([this] { Serve(); });
}

// The connection is held while it is read and written, not while the thread waits for it.
void PrivateSystemBus::Serve() {
  while (!stop_) {
    pollfd fds[2] = {{-1, 0, 0}, {wake_, POLLIN, 0}};
    int timeoutMs = -1;
    {
      const auto held = Hold();
      int r = 0;
      while ((r = sd_bus_process(connection_, nullptr)) > 0) {
      }
      if (r < 0) return;
      uint64_t until = 0;
      if (sd_bus_get_timeout(connection_, &until) > 0 && until != UINT64_MAX) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t nowUs = now.tv_sec * 1000000ull + now.tv_nsec / 1000;
        timeoutMs = until > nowUs ? static_cast<int>((until - nowUs + 999) / 1000) : 0;
      }
      fds[0] = {sd_bus_get_fd(connection_), static_cast<short>(sd_bus_get_events(connection_)), 0};
    }
    // A message sent meanwhile from another thread is in the connection's queue: looked at again
    // soon.
    poll(fds, 2, timeoutMs < 0 || timeoutMs > 100 ? 100 : timeoutMs);
  }
}

sd_bus* PrivateSystemBus::Own(const char* name) {
  if (const int r = sd_bus_request_name(connection_, name, 0); r < 0) {
    throw std::runtime_error(std::string("owning ") + name + " failed: " + strerror(-r));
  }
  return connection_;
}

std::string PrivateSystemBus::Log() const { return TailOfFile(log_); }

}  // namespace desktop
