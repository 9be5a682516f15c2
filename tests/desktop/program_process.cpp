// Reads /proc/PID/cmdline and /proc/PID/environ, whose entries end in NUL bytes.
#include "program_process.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "process.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// A trailing NUL yields no empty last item, while empty entries in the middle are kept: "a\0\0b\0"
// gives {"a", "", "b"}; text without a final NUL still yields its last item through the min with
// size.
std::vector<std::string> NulSeparated(const std::string& path) {
  const std::string text = ReadFile(path);
  std::vector<std::string> items;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = std::min(text.find('\0', from), text.size());
    items.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return items;
}

std::string ProcFile(pid_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

// Compares last path components, Windows paths included: Wine shows Z:\...\Game.exe.
bool NamesFile(pid_t pid, const std::string& fileName) {
  for (const std::string& argument : NulSeparated(ProcFile(pid, "cmdline"))) {
    // Either separator counts: "Z:\games\Game.exe" and "/opt/Game.exe" both give "Game.exe".
    const std::size_t slash = argument.find_last_of("/\\");
    if (argument.substr(slash == std::string::npos ? 0 : slash + 1) == fileName) return true;
  }
  return false;
}

bool OnDisplay(pid_t pid, const std::string& displayName) {
  const std::vector<std::string> environment = NulSeparated(ProcFile(pid, "environ"));
  // Only an exact whole entry matches: DISPLAY=:5.0 does not match ":5".
  return std::find(environment.begin(), environment.end(), "DISPLAY=" + displayName) !=
         environment.end();
}

}  // namespace

std::string CommandLine(pid_t pid) {
  std::string line = ReadFile(ProcFile(pid, "cmdline"));
  // NULs become spaces, so the arguments read as one line; arguments that hold spaces can no
  // longer be told apart.
  std::replace(line.begin(), line.end(), '\0', ' ');
  // Wine rewrites the arguments in place and pads what is left over.
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

pid_t FindProgramProcess(pid_t child, const std::string& programPath,
                         const std::string& displayName) {
  const std::string fileName = fs::path(programPath).filename().string();
  // The spawned child itself is accepted on its name alone, without the display check.
  if (NamesFile(child, fileName)) return child;
  std::error_code error;
  // A /proc that cannot be read yields no entries, and processes that vanish mid-scan read as
  // empty and never match.
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string base = entry.path().filename().string();
    // Only the numeric entries are processes, which also makes the stoi below safe.
    if (base.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(base);
    // The harness itself is skipped, and the first match in directory order wins.
    if (pid != getpid() && NamesFile(pid, fileName) && OnDisplay(pid, displayName)) return pid;
  }
  // With no match elsewhere, the spawned child is returned.
  return child;
}

}  // namespace desktop
