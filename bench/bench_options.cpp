// The benchmark driver's command line.
#include "bench/bench_options.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

namespace bench {
namespace fs = std::filesystem;

// Lists the same flags as the two tables in ParseOptions; a flag added there belongs here too.
const char kUsage[] =
    "usage: bench_driver [--game CMD] [--reference CMD] [--runs N] [--clicks N]\n"
    "                    [--idle SECONDS] [--warmups N] [--nice N]\n"
    "                    [--wine EXE32 EXE64] [--wine-reference EXE32 EXE64]\n"
    "                    [--wine-prefix DIR] [--keeper EXE|none] [--scale N]\n";

namespace {

// Breaks a command into words on runs of whitespace, with no quoting: "prog -a  b" gives {prog,
// -a, b}. An empty string gives an empty vector, which ParseOptions then replaces with its
// default.
std::vector<std::string> Split(const std::string& command) {
  std::istringstream words(command);
  std::vector<std::string> argv;
  for (std::string word; words >> word;) argv.push_back(word);
  return argv;
}

// The reference of the same build: bench/win32_reference.exe in the exe's build tree.
std::string ReferenceBeside(const std::string& gameExe) {
  return (fs::path(gameExe).parent_path() / "bench" / "win32_reference.exe").string();
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options) {
  using Setter = std::function<void(const char*)>;
  // Flags taking one value, each written straight into its field. Numbers go through atoi and
  // atof, so a non-number reads as 0, and "--runs 0" then fails the final check. --idle is given
  // in seconds: 1.5 becomes 1500 ms. --wine-prefix on its own also switches on Wine mode.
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
  // Flags taking two values, the 32-bit build then the 64-bit one; either flag switches on Wine
  // mode.
  const std::map<std::string, std::pair<std::string*, std::string*>> withTwoValues = {
      {"--wine", {&options.gameExe32, &options.gameExe64}},
      {"--wine-reference", {&options.referenceExe32, &options.referenceExe64}},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Two-value flags are looked up first. A word found in neither table, including a stray
    // positional word, makes the line malformed.
    if (auto pair = withTwoValues.find(flag); pair != withTwoValues.end()) {
      // Both values must exist: with argc 4 and the flag at 1, argv[2] and argv[3] are read, while
      // at argc 3 this fails.
      if (i + 2 >= argc) return false;
      options.wine = true;
      *pair->second.first = argv[++i];
      *pair->second.second = argv[++i];
      continue;
    }
    auto setter = withValue.find(flag);
    // A known flag given as the last word has no value and also fails.
    if (setter == withValue.end() || i + 1 >= argc) return false;
    setter->second(argv[++i]);
  }

  if (options.wine) {
    // Under Wine the two builds are named instead: a single command would leave nothing to choose.
    if (!options.game.empty() || !options.reference.empty()) return false;
    // The default builds apply only when --wine named none, so --wine-reference alone keeps the
    // default game builds.
    if (options.gameExe32.empty()) {
      options.gameExe32 = "build/windows/Zelkoria.exe";
      options.gameExe64 = "build/windows64/Zelkoria.exe";
    }
    // Without --wine-reference, each reference comes from the build tree of the exe just settled,
    // whether that exe was a default or named.
    if (options.referenceExe32.empty()) {
      options.referenceExe32 = ReferenceBeside(options.gameExe32);
      options.referenceExe64 = ReferenceBeside(options.gameExe64);
    }
  } else {
    // The driver's own directory, so the default reference is the x11_reference built beside it
    // whatever the working directory.
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    if (options.game.empty()) options.game = {"build/linux/zelkoria"};
    if (options.reference.empty()) options.reference = {(here / "x11_reference").string()};
    // On Linux "none" just means no keeper. Under Wine the word is kept until ChooseWinePrograms,
    // so that it can tell an explicit none from no choice.
    if (options.keeper == "none") options.keeper.clear();
  }
  // Final checks: at least one run, no negative counts or idle time, a scale from 1 to 4, and
  // outside Wine both commands present.
  return options.runs > 0 && options.clicks >= 0 && options.warmups >= 0 && options.idleMs >= 0 &&
         options.scale >= 1 && options.scale <= 4 &&
         (options.wine || (!options.game.empty() && !options.reference.empty()));
}

void ChooseWinePrograms(int bits, Options& options) {
  // A bits value of 32 picks the 32-bit pair; any other value falls to the 64-bit pair.
  options.game = {bits == 32 ? options.gameExe32 : options.gameExe64};
  options.reference = {bits == 32 ? options.referenceExe32 : options.referenceExe64};
  // The default keeper is the chosen reference itself, and only when that is the stock
  // win32_reference.exe. "none" is still non-empty at this point, so it blocks the default and is
  // cleared just after.
  if (options.keeper.empty() &&
      fs::path(options.reference.front()).filename() == "win32_reference.exe") {
    options.keeper = options.reference.front();
  }
  if (options.keeper == "none") options.keeper.clear();
}

}  // namespace bench
