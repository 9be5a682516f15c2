// The benchmark driver's command line.
#include "bench/bench_options.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

namespace bench {
namespace fs = std::filesystem;

const char kUsage[] =
    "usage: bench_driver [--game CMD] [--reference CMD] [--runs N] [--clicks N]\n"
    "                    [--idle SECONDS] [--warmups N] [--wine] [--wine-prefix DIR]\n"
    "                    [--keeper EXE|none] [--nice N] [--scale N]\n";

namespace {

std::vector<std::string> Split(const std::string& command) {
  std::istringstream words(command);
  std::vector<std::string> argv;
  for (std::string word; words >> word;) argv.push_back(word);
  return argv;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options) {
  using Setter = std::function<void(const char*)>;
  const std::map<std::string, Setter> withValue = {
      {"--game", [&](const char* v) { options.game = Split(v); }},
      {"--reference", [&](const char* v) { options.reference = Split(v); }},
      {"--runs", [&](const char* v) { options.runs = std::atoi(v); }},
      {"--clicks", [&](const char* v) { options.clicks = std::atoi(v); }},
      {"--warmups", [&](const char* v) { options.warmups = std::atoi(v); }},
      {"--idle", [&](const char* v) { options.idleMs = std::atof(v) * 1e3; }},
      {"--wine-prefix", [&](const char* v) { options.wine = true, options.winePrefix = v; }},
      {"--keeper", [&](const char* v) { options.keeper = v; }},
      {"--nice", [&](const char* v) { options.nice = std::atoi(v); }},
      {"--scale", [&](const char* v) { options.scale = std::atoi(v); }},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--wine") {
      options.wine = true;
      continue;
    }
    auto setter = withValue.find(flag);
    if (setter == withValue.end() || i + 1 >= argc) return false;
    setter->second(argv[++i]);
  }

  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  if (options.game.empty()) {
    options.game = {options.wine ? "build/windows/Zelkoria.exe" : "build/linux/zelkoria"};
  }
  if (options.reference.empty()) {
    options.reference = {options.wine ? "build/windows/bench/win32_reference.exe"
                                      : (here / "x11_reference").string()};
  }
  const bool keeperGiven = !options.keeper.empty();
  if (!keeperGiven && fs::path(options.reference.front()).filename() == "win32_reference.exe") {
    options.keeper = options.reference.front();
  }
  if (options.keeper == "none") options.keeper.clear();
  return options.runs > 0 && options.clicks >= 0 && options.warmups >= 0 && options.idleMs >= 0 &&
         options.scale >= 1 && options.scale <= 4 && !options.game.empty() &&
         !options.reference.empty();
}

}  // namespace bench
