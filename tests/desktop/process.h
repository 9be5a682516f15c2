// Child processes a desktop test starts (Xvfb, openbox, the game, wine helpers), each ended by
// its pid.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// Variables to set (a value) or remove (nullopt) on top of the harness's own environment.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

class Child {
 public:
  Child() = default;
  // Starts argv[0] (looked up in PATH) with stdout and stderr appended to logPath. passFd, when
  // given, becomes the child's fd 3.
  static Child Spawn(const std::vector<std::string>& argv, const EnvChanges& env,
                     const std::string& logPath, int passFd = -1);
  // `sh -c "exec <command>"`, so the pid is the program's own once the shell has exec'd.
  static Child SpawnShell(const std::string& command, const EnvChanges& env,
                          const std::string& logPath);

  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  pid_t pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  bool Running();
  // The raw wait status once the child has ended, waiting at most `limit`.
  std::optional<int> WaitExit(std::chrono::milliseconds limit);
  std::optional<int> ExitStatus() const { return status_; }
  // Sends a signal to the child if it still runs.
  void Signal(int signal);
  // SIGTERM, a bounded wait, then SIGKILL; reaps the child. Harmless when it already ended.
  void Stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Makes SIGTERM, SIGINT and SIGHUP end the live children before the harness dies.
void EndChildrenOnSignals();
// For a program that catches Ctrl+C itself and then ends its children in order (the benchmark
// driver): children started from now on get a process group of their own, out of the
// terminal's reach. Without it they share the harness's group and a Ctrl+C reaches them too.
void SpawnInOwnProcessGroups();
// Runs a short helper to its end; its wait status, or nullopt when it overran `limit` (it is
// then ended).
std::optional<int> RunToEnd(const std::vector<std::string>& argv, const EnvChanges& env,
                            const std::string& logPath, std::chrono::milliseconds limit);
// "exited with status 3", "killed by signal 9 (Killed)".
std::string DescribeStatus(int waitStatus);
// A process's children (a session launcher's bus and program, say), by pid.
std::vector<pid_t> ChildrenOf(pid_t pid);
// The last maxBytes of a log file, for diagnostics.
std::string TailOfFile(const std::string& path, std::size_t maxBytes = 2000);
// The whole log, or "" when there is none.
std::string ReadFile(const std::string& path);
// The first line of an AddressSanitizer, LeakSanitizer or UBSan report in a log; "" if none.
std::string SanitizerReport(const std::string& logPath);
// The process's resident memory (VmRSS in /proc/PID/status) in KiB, if it can be read.
std::optional<long> ResidentKilobytes(pid_t pid);

}  // namespace desktop
