// The daemon prints its address on fd 3 once it listens.
#include "session_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace desktop {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

// Reads the first line the bus writes on fd (its address) within the limit; "" otherwise.
std::string ReadLine(int fd, Child& writer) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (std::chrono::steady_clock::now() < deadline && writer.Running()) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) <= 0) break;
    if (c == '\n') return line;
    line += c;
  }
  return "";
}

}  // namespace

SessionBus StartSessionBus(const LockerAccount& account, const EnvChanges& env,
                           const std::string& logPath) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  SessionBus bus;
  try {
    bus.daemon =
        Child::Spawn(AsUser(account, {"dbus-daemon", "--session", "--nofork", "--print-address=3"}),
                     env, logPath, fds[1]);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  close(fds[1]);
  bus.address = ReadLine(fds[0], bus.daemon);
  close(fds[0]);
  if (bus.address.empty()) {
    throw std::runtime_error("the session bus did not start; its log:\n" + TailOfFile(logPath));
  }
  return bus;
}

}  // namespace desktop
