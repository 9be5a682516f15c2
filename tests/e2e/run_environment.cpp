// One temp dir per run and one Wine prefix per run: tests running at once (ctest -j2) each get
// their own, so nothing on disk is shared between two runs.
#include "run_environment.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "options.h"
#include "wine_build.h"
#include "wine_prefix.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string g_runDir;
std::string g_setupError;
WinePrefix g_prefix;
EnvChanges g_buildVariables;
std::string g_exe;          // the Zelkoria.exe the run plays
std::string g_wineVersion;  // what `wine --version` said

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
  g_exe = build.exe;
  PutWrappersFirstInPath(build);
  SetGameCommand("wine " + build.exe);
  return true;
}

// Which Wine plays it, said on the next line: what Wine does differs between versions.
void ReadWineVersion() {
  const std::string log = g_runDir + "/wine-version.log";
  RunToEnd({"wine", "--version"}, g_buildVariables, log, std::chrono::seconds(20));
  const std::string said = ReadFile(log);
  g_wineVersion = said.substr(0, said.find('\n'));
  std::cout << "[ e2e ] " << (g_wineVersion.empty() ? "wine --version said nothing" : g_wineVersion)
            << std::endl;
}

void PreparePrefix() {
  g_prefix = WinePrefix(g_runDir + "/wineprefix", g_runDir + "/runtime", g_buildVariables);
  const std::string log = g_runDir + "/wineboot.log";
  g_setupError = g_prefix.Boot(log);
  g_prefix.EndProcesses(log);
}

}  // namespace

void RunEnvironment::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "zelkoria-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    g_setupError = "cannot make a temp dir";
    return;
  }
  g_runDir = pattern;
  if (GetOptions().wine) {
    if (!ChooseBuild()) return;
    ReadWineVersion();
  }
  const std::string missing = FirstMissingPath(GetOptions().game);
  if (!missing.empty()) {
    g_setupError = "the game is not there: " + missing + " does not exist (build it first)";
    return;
  }
  if (GetOptions().wine) PreparePrefix();
}

void RunEnvironment::TearDown() {
  if (g_runDir.empty()) return;
  if (GetOptions().wine) g_prefix.EndProcesses(g_runDir + "/wineserver.log");
  if (::testing::UnitTest::GetInstance()->Failed()) {
    std::cout << "[ e2e ] logs and screenshots kept in " << g_runDir << "\n";
    if (!g_prefix.Empty()) fs::remove_all(g_prefix.path());
    return;
  }
  std::error_code ignored;
  fs::remove_all(g_runDir, ignored);
}

const std::string& RunSetupError() { return g_setupError; }

const std::string& WineVersion() { return g_wineVersion; }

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
  if (GetOptions().wine) env = g_prefix.Variables();
  env["DISPLAY"] = displayName;
  return env;
}

void EndWineProcesses(const std::string& logPath) { g_prefix.EndProcesses(logPath); }

std::string WineTool(const std::string& name) {
  return (fs::path(g_exe).parent_path() / "tests/e2e/windows" / name).string();
}

}  // namespace e2e
