// The benchmark's clock and what /proc says about a measured process.
#include "bench/bench_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "process.h"

namespace bench {
namespace fs = std::filesystem;

// Uses the monotonic clock, so wall-clock adjustments during a run do not bend the measured
// intervals.
double NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void SleepMs(double ms) {
  // Splits ms into whole seconds and nanoseconds: 1500 gives {1, 500000000}.
  timespec pause{static_cast<time_t>(ms / 1e3), static_cast<long>(std::fmod(ms, 1e3) * 1e6)};
  // nanosleep writes the time left back into pause, so after a signal interruption the sleep
  // resumes with only the remainder.
  while (nanosleep(&pause, &pause) == -1 && errno == EINTR) {
  }
}

namespace {

long StatusField(const std::string& status, const std::string& key) {
  // The leading newline anchors the key at the start of a line, so "voluntary_ctxt_switches" does
  // not match inside "nonvoluntary_ctxt_switches". Returns -1 when the key is absent.
  size_t at = status.find("\n" + key + ":");
  if (at == std::string::npos) return -1;
  // Skips the newline and the colon; strtol passes over the whitespace before the number.
  return std::strtol(status.c_str() + at + key.size() + 2, nullptr, 10);
}

// The strip that knows the file: the machine field of a PE header (0x8664: x86-64), else ELF.
std::string StripFor(const std::string& programPath) {
  std::ifstream in(programPath, std::ios::binary);
  unsigned char header[0x40] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // A file that is too short, unreadable or lacks the MZ mark is taken as ELF.
  if (!in || header[0] != 'M' || header[1] != 'Z') return "strip";
  // The PE header's offset is a little-endian 32-bit value at 0x3c. Its top byte is widened to
  // uint32 first, so the shift by 24 stays unsigned.
  const std::uint32_t peOffset =
      header[0x3c] | header[0x3d] << 8 | header[0x3e] << 16 | std::uint32_t{header[0x3f]} << 24;
  unsigned char machine[2] = {};
  // The machine field follows the four-byte PE signature. A failed read leaves the machine
  // unmatched, which counts as 32-bit.
  in.seekg(peOffset + 4);
  in.read(reinterpret_cast<char*>(machine), sizeof machine);
  const bool x86_64 = in && (machine[0] | machine[1] << 8) == 0x8664;
  return x86_64 ? "x86_64-w64-mingw32-strip" : "i686-w64-mingw32-strip";
}

}  // namespace

ProcFigures ReadProc(pid_t pid) {
  ProcFigures figures;
  fs::path dir = "/proc/" + std::to_string(pid);
  std::string stat = desktop::ReadFile(dir / "stat");
  size_t close = stat.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return figures;
  // Skipping ") " starts the stream at the state field, past a command name that may itself hold
  // spaces or parentheses.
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
  // Converts clock ticks to milliseconds: 250 ticks at 100 per second give 2500 ms.
  figures.cpuMs = (utime + stime) * 1e3 / sysconf(_SC_CLK_TCK);
  figures.rssKb = desktop::ResidentKilobytes(pid).value_or(-1);
  std::error_code error;
  long switches = 0;
  double runNs = 0;
  // Sums over every thread: context switches from each status, and nanoseconds on a CPU from the
  // first number of each schedstat. A failed directory listing leaves both figures at -1.
  for (const fs::directory_entry& task : fs::directory_iterator(dir / "task", error)) {
    std::string taskStatus = desktop::ReadFile(task.path() / "status");
    switches += StatusField(taskStatus, "voluntary_ctxt_switches") +
                StatusField(taskStatus, "nonvoluntary_ctxt_switches");
    runNs += std::strtod(desktop::ReadFile(task.path() / "schedstat").c_str(), nullptr);
  }
  if (!error) {
    figures.switches = switches;
    figures.runMs = runNs / 1e6;
  }
  return figures;
}

long StrippedSize(const std::string& programPath) {
  const std::string tool = StripFor(programPath);
  // Strips a copy in the temp directory, named with the driver's pid, so the program file itself
  // is not altered.
  fs::path copy = fs::temp_directory_path() / ("bench-strip-" + std::to_string(getpid()));
  std::error_code error;
  fs::copy_file(programPath, copy, fs::copy_options::overwrite_existing, error);
  if (error) return -1;
  long size = -1;
  const auto status =
      desktop::RunToEnd({tool, copy.string()}, {}, "/dev/null", std::chrono::seconds(60));
  // The size counts only when the tool ran and exited with 0 within 60 seconds. A failed removal
  // of the copy also yields -1.
  if (status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) {
    size = static_cast<long>(fs::file_size(copy, error));
  }
  fs::remove(copy, error);
  return error ? -1 : size;
}

}  // namespace bench
