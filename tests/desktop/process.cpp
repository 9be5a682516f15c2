// Spawning with posix_spawn so the harness never runs code between fork and exec.
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// The harness's own environment, copied by MergedEnvironment into every child's.
extern char** environ;

namespace desktop {
namespace {

// The children alive now, for a harness ended by a signal (a CTest timeout, a kill).
std::array<std::atomic<pid_t>, 64> g_live{};
// Set only by SpawnInOwnProcessGroups and read at each Spawn, so it affects only children started
// after that call.
bool g_ownProcessGroups = false;

// Claims the first zero slot without a lock; when all 64 slots are taken the pid is not recorded,
// and a fatal signal will not end that child.
void Remember(pid_t pid) {
  for (auto& slot : g_live) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return;
  }
}

// Clears the one slot holding pid, leaving it free for a later child.
void Forget(pid_t pid) {
  for (auto& slot : g_live) {
    pid_t expected = pid;
    if (slot.compare_exchange_strong(expected, 0)) return;
  }
}

// Runs as the signal handler, so it only loads atomics, calls kill and _exit; children get SIGTERM
// and are not waited for. Exit code 128 plus the signal: SIGTERM (15) gives 143.
void EndChildrenAndDie(int signal) {
  for (auto& slot : g_live) {
    if (const pid_t pid = slot.load(); pid > 0) kill(pid, SIGTERM);
  }
  _exit(128 + signal);
}

// A key named in changes drops the inherited entry whether its value is set or nullopt; set values
// are then appended after the inherited ones, so nullopt removes the variable.
std::vector<std::string> MergedEnvironment(const EnvChanges& changes) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string item = *entry;
    const std::string key = item.substr(0, item.find('='));
    if (!changes.contains(key)) merged.push_back(item);
  }
  for (const auto& [key, value] : changes) {
    if (value) merged.push_back(key + "=" + *value);
  }
  return merged;
}

// The pointers point into the strings' own buffers, so the vector must outlive them and stay
// unchanged; the final nullptr ends argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Child Child::Spawn(const std::vector<std::string>& argv, const EnvChanges& env,
                   const std::string& logPath, int passFd) {
  // A copy because Pointers needs writable strings.
  std::vector<std::string> args = argv;
  std::vector<std::string> envStrings = MergedEnvironment(env);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(envStrings);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in order: stdin from /dev/null, stdout opened in append mode, then stderr
  // duplicated from it, so both streams land in the same log.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The dup2 puts passFd at 3 in the child.
  if (passFd >= 0) posix_spawn_file_actions_adddup2(&actions, passFd, 3);

  // By default the harness's process group: a Ctrl+C at the terminal reaches every child too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (g_ownProcessGroups) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose id is its own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number rather than setting errno, so rc is what strerror needs.
  if (rc != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  Child child;
  child.pid_ = pid;
  // Recorded only after a successful start, so the signal handler can end it.
  Remember(pid);
  return child;
}

Child Child::SpawnShell(const std::string& command, const EnvChanges& env,
                        const std::string& logPath) {
  // The exec makes the program replace the shell under the same pid.
  return Spawn({"/bin/sh", "-c", "exec " + command}, env, logPath);
}

Child::Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_) {
  other.pid_ = -1;
  other.status_.reset();
}

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    // Whatever this object held is ended and reaped before it takes over the other's child.
    Stop();
    pid_ = other.pid_;
    status_ = other.status_;
    other.pid_ = -1;
    other.status_.reset();
  }
  return *this;
}

Child::~Child() { Stop(); }

bool Child::Running() {
  // Once reaped, the saved status answers every later call without another waitpid.
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  // WNOHANG: 0 means still running; the pid means it ended, and its status is kept and its slot
  // freed; -1 gives false with no status saved.
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    status_ = status;
    Forget(pid_);
    return false;
  }
  return r == 0;
}

std::optional<int> Child::WaitExit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Polls every 20 ms; status_ stays nullopt if waitpid failed, even before the deadline.
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status_;
}

void Child::Signal(int signal) {
  if (Running()) kill(pid_, signal);
}

void Child::Stop(std::chrono::milliseconds grace) {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // A child that ends within the grace period is not sent SIGKILL.
  if (WaitExit(grace)) return;
  kill(pid_, SIGKILL);
  // After SIGKILL, at most 5 more seconds are spent waiting to reap it.
  WaitExit(std::chrono::seconds(5));
}

void EndChildrenOnSignals() {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, EndChildrenAndDie);
}

void SpawnInOwnProcessGroups() { g_ownProcessGroups = true; }

std::optional<int> RunToEnd(const std::vector<std::string>& argv, const EnvChanges& env,
                            const std::string& logPath, std::chrono::milliseconds limit) {
  Child helper = Child::Spawn(argv, env, logPath);
  const auto status = helper.WaitExit(limit);
  // Ends the helper only when it overran; a finished one makes Stop return at once.
  helper.Stop();
  return status;
}

std::string DescribeStatus(int waitStatus) {
  std::ostringstream out;
  if (WIFEXITED(waitStatus)) {
    out << "exited with status " << WEXITSTATUS(waitStatus);
  } else if (WIFSIGNALED(waitStatus)) {
    out << "killed by signal " << WTERMSIG(waitStatus) << " (" << strsignal(WTERMSIG(waitStatus))
        << ")";
  } else {
    out << "ended with wait status " << waitStatus;
  }
  return out.str();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  if (in) all << in.rdbuf();
  return all.str();
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> children;
  // Lists only the children of the pid's main thread.
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  for (pid_t child = 0; in >> child;) children.push_back(child);
  return children;
}

std::string TailOfFile(const std::string& path, std::size_t maxBytes) {
  if (access(path.c_str(), F_OK) != 0) return "(no log at " + path + ")";
  std::string text = ReadFile(path);
  // A 2500-byte log with the default 2000 gives "..." followed by its last 2000 bytes.
  if (text.size() > maxBytes) text = "..." + text.substr(text.size() - maxBytes);
  return text.empty() ? "(empty log)" : text;
}

std::string SanitizerReport(const std::string& logPath) {
  const std::string log = ReadFile(logPath);
  // Marks are tried in this order, and the first mark found wins even if another appears earlier
  // in the log.
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                           "runtime error:", "WARNING: AddressSanitizer"}) {
    const std::size_t at = log.find(mark);
    if (at == std::string::npos) continue;
    const std::size_t start = log.rfind('\n', at);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    // The line containing the mark; with no newline after it, npos minus from makes substr run to
    // the end.
    return log.substr(from, log.find('\n', at) - from);
  }
  return "";
}

std::optional<long> ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // "VmRSS:    1234 kB": stol skips the leading spaces and stops at the space before kB, giving
    // 1234.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

}  // namespace desktop
