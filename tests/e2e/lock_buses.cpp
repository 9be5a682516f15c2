// The watch and the stand-in locker are programs of their own, started and read here.
#include "lock_buses.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "options.h"
#include "polling.h"

namespace e2e {
namespace {

// The number after " at " in the first line of `log` that starts with `start`; the word after
// `start` goes to `word`.
std::optional<BusClock::time_point> LoggedTime(const std::string& log, const std::string& start,
                                               std::string* word = nullptr) {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) != 0) continue;
    const auto at = line.rfind(" at ");
    if (at == std::string::npos) return std::nullopt;
    if (word) *word = line.substr(start.size(), line.find(' ', start.size()) - start.size());
    const long long us = std::stoll(line.substr(at + 4));
    return BusClock::time_point(std::chrono::microseconds(us));
  }
  return std::nullopt;
}

// The stand-in locker is built next to this harness.
std::string GrabLockerPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "grab_locker").string();
}

// Starts argv and waits until its log holds `said` while it still runs; else throws `fault` with
// the log's end.
Child SpawnUntilSaid(const std::vector<std::string>& argv, const EnvChanges& env,
                     const std::string& log, const std::string& said, const std::string& fault) {
  Child child = Child::Spawn(argv, env, log);
  PollUntil(Patience(),
            [&] { return !child.Running() || ReadFile(log).find(said) != std::string::npos; });
  if (!child.Running() || ReadFile(log).find(said) == std::string::npos) {
    throw std::runtime_error(fault + "; its log:\n" + TailOfFile(log));
  }
  return child;
}

}  // namespace

BusWatch::BusWatch(std::vector<std::string> argv, const EnvChanges& env, const std::string& logPath)
    : log_(logPath) {
  // Becoming a monitor takes its name away, which is the last thing it hears of itself.
  monitor_ =
      SpawnUntilSaid(argv, env, log_, "member=NameLost", "dbus-monitor did not start watching");
}

BusWatch::~BusWatch() { monitor_.Stop(); }

bool BusWatch::WaitFor(const std::vector<std::string>& needles,
                       std::chrono::milliseconds limit) const {
  return PollUntil(limit, [&] {
    const std::string seen = ReadFile(log_);
    for (const std::string& needle : needles) {
      if (seen.find(needle) == std::string::npos) return false;
    }
    return true;
  });
}

std::string BusWatch::Seen() const { return TailOfFile(log_); }

GrabLocker::GrabLocker(const LockerAccount& account, const std::vector<std::string>& arguments,
                       const EnvChanges& env, const std::string& logPath)
    : log_(logPath) {
  std::vector<std::string> argv = {GrabLockerPath()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  locker_ = SpawnUntilSaid(AsUser(account, argv), env, log_, "listening",
                           "the stand-in locker did not start listening");
}

std::optional<BusClock::time_point> GrabLocker::Heard() const {
  return LoggedTime(ReadFile(log_), "heard ");
}

std::optional<BusClock::time_point> GrabLocker::PointerAnswered(std::string* how) const {
  return LoggedTime(ReadFile(log_), "pointer grab ", how);
}

}  // namespace e2e
