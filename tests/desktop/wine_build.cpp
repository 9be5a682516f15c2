// Debian's `wine` and `wineboot` pick the 32-bit loader whenever wine32:i386 is installed, even
// where it cannot run ("Exec format error"), and a symlink to wine64 cannot find its loader: the
// 64-bit road goes through two small scripts instead.
#include "wine_build.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace desktop {
namespace {

constexpr const char* kLoader32 = "/usr/lib/wine/wine";
constexpr const char* kLoader64 = "/usr/lib/wine/wine64";

// Checks only that the path exists, not that it can be executed.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Empty when the 32-bit loader runs; otherwise why it does not.
std::string Why32BitCannotRun(const std::string& scratchDir) {
  // Only the variable's presence counts; any value, even an empty one, takes the 64-bit road.
  if (std::getenv("ZELKORIA_E2E_NO_32BIT") != nullptr) return "ZELKORIA_E2E_NO_32BIT is set";
  if (!Exists(kLoader32)) return std::string(kLoader32) + " is missing (wine32:i386)";
  const std::string log = scratchDir + "/wine32-probe.log";
  Child probe;
  try {
    // A spawn that throws means the loader could not be started at all.
    probe = Child::Spawn({kLoader32, "--version"}, {}, log);
  } catch (const std::exception& e) {  // posix_spawn itself says "Exec format error"
    return std::string("this machine cannot run 32-bit programs (") + e.what() + ")";
  }
  const auto status = probe.WaitExit(std::chrono::seconds(20));
  // Stop also ends a probe that was still running when the 20 s ran out.
  probe.Stop();
  if (status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return "";
  // The last 200 bytes of the log, with trailing newlines and spaces stripped; only the last line
  // is kept. For example, "x\nerror: bad\n" becomes "error: bad". With a single line, rfind gives
  // npos, npos + 1 wraps to 0, and the whole text is kept.
  std::string said = TailOfFile(log, 200);
  while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
  return std::string("this machine cannot run 32-bit programs (") + kLoader32 + " --version " +
         (status ? DescribeStatus(*status) : std::string("did not end in 20 s")) +
         (said.empty() ? "" : ": " + said.substr(said.rfind('\n') + 1)) + ")";
}

void WriteScript(const std::string& path, const std::string& body) {
  // The mode 0755 lets PATH lookups run the script.
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
}

}  // namespace

WineBuild ChooseWineBuild(const std::string& exe32, const std::string& exe64,
                          const std::string& scratchDir) {
  WineBuild build;
  // The 32-bit build is preferred whenever its probe says nothing.
  const std::string no32 = Why32BitCannotRun(scratchDir);
  if (no32.empty()) {
    build.exe = exe32;
    build.bits = 32;
    build.why = "playing the 32-bit build " + exe32 + " (WINEARCH=win32): this machine runs " +
                "32-bit programs";
    build.env = {{"WINEARCH", "win32"}};
    return build;
  }
  // Neither build can be played: exe stays empty, bits stays 0, and why explains both.
  if (!Exists(kLoader64)) {
    build.why =
        "cannot play the Windows program: " + no32 + ", and " + kLoader64 + " is missing (wine64)";
    return build;
  }
  build.exe = exe64;
  build.bits = 64;
  build.why = "playing the 64-bit build " + exe64 + " under wine64: " + no32;
  build.env = {{"WINEARCH", "win64"}, {"WINELOADER", kLoader64}};
  build.binDir = scratchDir + "/wine64-bin";
  mkdir(build.binDir.c_str(), 0755);
  // `wine args` becomes the 64-bit loader with those args, and `wineboot args` becomes the loader
  // running wineboot with them.
  WriteScript(build.binDir + "/wine", std::string("exec ") + kLoader64 + " \"$@\"");
  WriteScript(build.binDir + "/wineboot", std::string("exec ") + kLoader64 + " wineboot \"$@\"");
  return build;
}

void PutWrappersFirstInPath(const WineBuild& build) {
  // The 32-bit build has no binDir, so PATH is left alone.
  if (build.binDir.empty()) return;
  const char* path = std::getenv("PATH");
  // An unset PATH becomes, for example, "<binDir>:/usr/bin:/bin".
  setenv("PATH", (build.binDir + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

}  // namespace desktop
