// The benchmark's scratch directory, its persistent Wine prefix and the density it sets.
#include "bench/bench_session.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "density.h"

namespace bench {
namespace fs = std::filesystem;

// mkdtemp replaces the trailing XXXXXX of the pattern in place, which is why it is handed
// pattern.data(); on failure path_ stays empty and the destructor removes nothing.
bool ScratchDir::Make() {
  std::string pattern = (fs::temp_directory_path() / "zelkoria-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return false;
  path_ = pattern;
  return true;
}

ScratchDir::~ScratchDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  if (!path_.empty()) fs::remove_all(path_, error);
}

bool WineSession::Start(const std::string& prefix, const std::string& scratchDir,
                        const desktop::EnvChanges& buildVariables, const std::string& displayName,
                        const std::string& keeper) {
  // With no prefix given, the prefix lives inside the scratch directory and so goes away with it;
  // the runtime directory is always in the scratch directory.
  prefix_ = desktop::WinePrefix(prefix.empty() ? scratchDir + "/wineprefix" : prefix,
                                scratchDir + "/runtime", buildVariables);
  displayName_ = displayName;
  logPath_ = scratchDir + "/wine.log";
  std::error_code error;
  fs::create_directories(prefix_.path(), error);  // wineserver must be able to chdir there
  // Set before the boot, so even a failed boot is followed by Stop, which ends whatever Wine
  // processes were left.
  started_ = true;
  // A prefix without system.reg is taken as never booted; an existing one is reused as it is.
  if (!fs::exists(fs::path(prefix_.path()) / "system.reg")) {
    std::fprintf(stderr, "bench: creating the Wine prefix %s\n", prefix_.path().c_str());
    const std::string failure = prefix_.Boot(scratchDir + "/wineboot.log");
    // What wineboot leaves running has no display: the runs need a desktop process of their own.
    prefix_.EndProcesses(logPath_);
    if (!failure.empty()) {
      std::fprintf(stderr, "bench: %s\n", failure.c_str());
      return false;
    }
  }
  keeperPath_ = keeper;
  // StartServer and Restart reuse this keeper path and the prefix set above.
  return StartServer();
}

bool WineSession::StartServer() {
  // A persistent server, which every run shares.
  const auto status = desktop::RunToEnd({"wineserver", "-p"}, prefix_.Variables(), logPath_,
                                        std::chrono::seconds(30));
  // An empty status means wineserver -p did not end within 30 s.
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    std::fprintf(stderr, "bench: wineserver did not start\n");
    return false;
  }
  // A keeper that cannot be spawned is only reported: the session still starts, and each run then
  // pays for Wine's desktop process.
  if (!keeperPath_.empty()) {
    try {
      keeper_ =
          desktop::Child::Spawn({"wine", keeperPath_, "/keep"}, ProgramEnvironment(), "/dev/null");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench: no keeper: %s\n", e.what());
    }
  }
  // A program run to its end beside the keeper: the run after a restart then finds Wine's
  // services up, as every other run does.
  const auto query =
      desktop::RunToEnd({"wine", "reg", "query", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels"},
                        ProgramEnvironment(), logPath_, std::chrono::seconds(60));
  // Only whether the query ended counts, not its exit status.
  return query.has_value();
}

void WineSession::Stop() {
  if (!started_) return;
  // Cleared first, so a second Stop, such as the destructor's after an explicit Stop, does
  // nothing.
  started_ = false;
  keeper_.Stop(std::chrono::milliseconds(1500));
  prefix_.EndProcesses(logPath_);
}

bool WineSession::Restart() {
  if (!started_) return false;
  Stop();
  // Stop cleared the flag; setting it again lets a failed StartServer still be ended by the
  // destructor.
  started_ = true;
  return StartServer();
}

desktop::EnvChanges WineSession::ProgramEnvironment() const {
  desktop::EnvChanges env = prefix_.Variables();
  env["DISPLAY"] = displayName_;
  return env;
}

Density::~Density() {
  // current_ starts at 1, so nothing is run unless Set changed the density.
  if (current_ == 1) return;
  if (const std::string failure = Apply(1); !failure.empty()) {
    std::fprintf(stderr, "bench: the density could not be put back: %s\n", failure.c_str());
  }
}

void Density::Set(int scale) {
  if (scale == current_) return;
  if (const std::string failure = Apply(scale); !failure.empty()) {
    throw std::runtime_error(failure);
  }
  // Apply has already recorded the new scale here, so when the restart fails current_ still holds
  // it and the destructor puts 1 back.
  if (session_ != nullptr && !session_->Restart()) {
    throw std::runtime_error("Wine's session did not start again after the density changed");
  }
}

std::string Density::Apply(int scale) {
  // The second argument tells DensityCommand whether a Wine session is involved.
  const std::string command =
      desktop::DensityCommand(scale, session_ != nullptr, desktop::WineServerLife::Persistent);
  const auto status =
      desktop::RunToEnd({"/bin/sh", "-c", command}, env_, logPath_, std::chrono::seconds(30));
  if (!status) return "`" + command + "` did not end within 30 s";
  if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    // The failure carries the end of the shared log so the caller can show why the command failed.
    return "`" + command + "` " + desktop::DescribeStatus(*status) + "; its log:\n" +
           desktop::TailOfFile(logPath_);
  }
  current_ = scale;
  return "";
}

}  // namespace bench
