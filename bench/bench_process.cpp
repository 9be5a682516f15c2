// Child processes of the benchmark driver: spawning, ending, and what /proc says about them.
#include "bench/bench_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {
namespace fs = std::filesystem;

double NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void SleepMs(double ms) {
  timespec pause{static_cast<time_t>(ms / 1e3), static_cast<long>(std::fmod(ms, 1e3) * 1e6)};
  while (nanosleep(&pause, &pause) == -1 && errno == EINTR) {
  }
}

pid_t Spawn(const std::vector<std::string>& argv, bool quiet) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  // A group of its own: a Ctrl-C in the terminal reaches only the driver, which then ends its
  // children in order and removes what it made.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

int RunAndWait(const std::vector<std::string>& argv, bool quiet) {
  pid_t pid = Spawn(argv, quiet);
  if (pid < 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ChildAlive(pid_t pid) {
  int status;
  return waitpid(pid, &status, WNOHANG) == 0;
}

void EndChild(pid_t pid, double graceMs) {
  if (pid <= 0 || !ChildAlive(pid)) return;
  kill(pid, SIGTERM);
  for (double end = NowMs() + graceMs; NowMs() < end; SleepMs(5)) {
    if (!ChildAlive(pid)) return;
  }
  kill(pid, SIGKILL);
  int status;
  waitpid(pid, &status, 0);
}

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

long StatusField(const std::string& status, const std::string& key) {
  size_t at = status.find("\n" + key + ":");
  if (at == std::string::npos) return -1;
  return std::strtol(status.c_str() + at + key.size() + 2, nullptr, 10);
}

}  // namespace

ProcFigures ReadProc(pid_t pid) {
  ProcFigures figures;
  fs::path dir = "/proc/" + std::to_string(pid);
  std::string stat = Slurp(dir / "stat");
  size_t close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return figures;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long utime = 0, stime = 0;
  for (int index = 3; fields >> field; ++index) {  // field 3 is the state
    if (index == 14) utime = std::stoul(field);
    if (index == 15) {
      stime = std::stoul(field);
      break;
    }
  }
  figures.cpuMs = (utime + stime) * 1e3 / sysconf(_SC_CLK_TCK);
  std::string status = Slurp(dir / "status");
  figures.rssKb = StatusField(status, "VmRSS");
  std::error_code error;
  long switches = 0;
  double runNs = 0;
  for (const fs::directory_entry& task : fs::directory_iterator(dir / "task", error)) {
    std::string taskStatus = Slurp(task.path() / "status");
    switches += StatusField(taskStatus, "voluntary_ctxt_switches") +
                StatusField(taskStatus, "nonvoluntary_ctxt_switches");
    runNs += std::strtod(Slurp(task.path() / "schedstat").c_str(), nullptr);
  }
  if (!error) {
    figures.switches = switches;
    figures.runMs = runNs / 1e6;
  }
  return figures;
}

std::string Cmdline(pid_t pid) {
  std::string line = Slurp("/proc/" + std::to_string(pid) + "/cmdline");
  for (char& c : line) {
    if (c == '\0') c = ' ';
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

pid_t FindProgramPid(pid_t spawned, const std::string& programPath) {
  std::string name = fs::path(programPath).filename().string();
  if (Cmdline(spawned).find(name) != std::string::npos) return spawned;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    std::string base = entry.path().filename().string();
    if (base.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t pid = std::stoi(base);
    if (pid != getpid() && Cmdline(pid).find(name) != std::string::npos) return pid;
  }
  return spawned;
}

long StrippedSize(const std::string& programPath) {
  std::ifstream in(programPath, std::ios::binary);
  char magic[2] = {};
  in.read(magic, 2);
  if (!in) return -1;
  std::string tool = (magic[0] == 'M' && magic[1] == 'Z') ? "i686-w64-mingw32-strip" : "strip";
  fs::path copy = fs::temp_directory_path() / ("bench-strip-" + std::to_string(getpid()));
  std::error_code error;
  fs::copy_file(programPath, copy, fs::copy_options::overwrite_existing, error);
  if (error) return -1;
  long size = -1;
  if (RunAndWait({tool, copy.string()}) == 0) size = static_cast<long>(fs::file_size(copy, error));
  fs::remove(copy, error);
  return error ? -1 : size;
}

}  // namespace bench
