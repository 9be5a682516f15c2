// One temp dir per run and one Wine prefix per run: tests running at once (ctest -j2) each get
// their own, so nothing on disk is shared between two runs.
#include "run_environment.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "options.h"
#include "polling.h"
#include "wine_build.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string g_runDir;
std::string g_prefix;
std::string g_setupError;
EnvChanges g_buildVariables;

EnvChanges WineVariables() {
  EnvChanges env = g_buildVariables;
  env.insert({{"WINEPREFIX", g_prefix}, {"WINEDEBUG", "-all"}, {"WINEDLLOVERRIDES", "mscoree,mshtml="}});
  return env;
}

// Picks the build this machine can play and says which, once, at the top of the run's output.
bool ChooseBuild() {
  const Options& options = GetOptions();
  WineBuild build = ChooseWineBuild(options.exe32, options.exe64, g_runDir);
  std::cout << "[ e2e ] " << build.why << std::endl;
  if (build.exe.empty()) {
    g_setupError = build.why;
    return false;
  }
  g_buildVariables = build.env;
  if (!build.binDir.empty()) {
    // The harness's own PATH: children are looked up in it, and the game's shell inherits it.
    const char* path = std::getenv("PATH");
    setenv("PATH", (build.binDir + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }
  SetGameCommand("wine " + build.exe);
  return true;
}

// Runs a short helper to its end; returns its wait status, or nullopt when it overran.
std::optional<int> RunToEnd(const std::vector<std::string>& argv, EnvChanges env,
                            const std::string& log, std::chrono::seconds limit) {
  Child helper = Child::Spawn(argv, env, log);
  auto status = helper.WaitExit(limit);
  helper.Stop();
  return status;
}

void PreparePrefix() {
  g_prefix = g_runDir + "/wineprefix";
  const std::string log = g_runDir + "/wineboot.log";
  EnvChanges env = WineVariables();
  env["DISPLAY"] = std::nullopt;  // no dialogs while the prefix is made
  const auto status = RunToEnd({"wineboot", "-i"}, env, log, std::chrono::seconds(240));
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
    g_setupError = "wineboot -i " +
                   (status ? DescribeStatus(*status) : std::string("did not end in 240 s")) +
                   "; its log:\n" + TailOfFile(log);
  }
  EndWineProcesses(log);
}

}  // namespace

void RunEnvironment::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "zelkoria-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    g_setupError = "cannot make a temp dir";
    return;
  }
  g_runDir = pattern;
  if (GetOptions().wine && !ChooseBuild()) return;
  const std::string missing = FirstMissingPath(GetOptions().game);
  if (!missing.empty()) {
    g_setupError = "the game is not there: " + missing + " does not exist (build it first)";
    return;
  }
  if (GetOptions().wine) PreparePrefix();
}

void RunEnvironment::TearDown() {
  if (g_runDir.empty()) return;
  if (GetOptions().wine && !g_prefix.empty()) EndWineProcesses(g_runDir + "/wineserver.log");
  if (::testing::UnitTest::GetInstance()->Failed()) {
    std::cout << "[ e2e ] logs and screenshots kept in " << g_runDir << "\n";
    if (!g_prefix.empty()) fs::remove_all(g_prefix);
    return;
  }
  std::error_code ignored;
  fs::remove_all(g_runDir, ignored);
}

const std::string& RunSetupError() { return g_setupError; }

std::string MakeTestDir() {
  const auto* unit = ::testing::UnitTest::GetInstance();
  const auto* info = unit->current_test_info();
  const auto* suite = unit->current_test_suite();
  std::string name = info    ? std::string(info->test_suite_name()) + "." + info->name()
                     : suite ? std::string(suite->name())
                             : "run";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  fs::path dir = fs::path(g_runDir) / name;
  for (int n = 2; fs::exists(dir); ++n) dir = fs::path(g_runDir) / (name + "." + std::to_string(n));
  fs::create_directories(dir);
  return dir.string();
}

EnvChanges GameEnvironment(const std::string& displayName) {
  EnvChanges env;
  if (GetOptions().wine) env = WineVariables();
  env["DISPLAY"] = displayName;
  return env;
}

void EndWineProcesses(const std::string& logPath) {
  if (g_prefix.empty()) return;
  RunToEnd({"wineserver", "-k"}, WineVariables(), logPath, std::chrono::seconds(30));
  // -k only asks; -w returns once the prefix's server is gone, so the next test starts clean.
  RunToEnd({"wineserver", "-w"}, WineVariables(), logPath, std::chrono::seconds(30));
}

}  // namespace e2e
