// Command-line parsing for zelkoria_e2e.
#include "options.h"

#include <unistd.h>

#include <sstream>

namespace e2e {
namespace {
// Written only by ParseOptions and SetGameCommand; every other reader goes through GetOptions,
// Patience or Vigil.
Options g_options;
}

std::string ParseOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it; returns false when argv has run out. So "--wine
    // a" fails on the second build.
    auto value = [&](std::string* into) {
      if (i + 1 >= argc) return false;
      *into = argv[++i];
      return true;
    };
    if (arg == "--wine") {
      g_options.wine = true;
      if (!value(&g_options.exe32) || !value(&g_options.exe64)) {
        return "--wine needs the 32-bit and the 64-bit Zelkoria.exe";
      }
    } else if (arg == "--game") {
      if (!value(&g_options.game)) return "--game needs a command";
    } else if (arg == "--close") {
      if (!value(&g_options.close)) return "--close needs a command";
    } else {
      return "unknown argument: " + arg;
    }
  }
  // Exactly one way to start the game: --wine without --game, or a non-empty --game without
  // --wine. Both fail, and so does neither; --game "" counts as no --game.
  if (g_options.wine == !g_options.game.empty()) {
    return "give either --game \"<command that starts the game>\" or --wine EXE32 EXE64";
  }
  return "";
}

const Options& GetOptions() { return g_options; }

void SetGameCommand(const std::string& command) { g_options.game = command; }

std::chrono::milliseconds Patience() {
  return g_options.wine ? std::chrono::seconds(30) : std::chrono::seconds(10);
}

std::chrono::milliseconds Vigil() {
  return g_options.wine ? std::chrono::milliseconds(2000) : std::chrono::milliseconds(1000);
}

std::string FirstMissingPath(const std::string& command) {
  std::istringstream words(command);
  std::string word;
  while (words >> word) {
    // A bare name without a slash, like "wine", is never checked, so PATH lookups pass.
    if (word.find('/') != std::string::npos && access(word.c_str(), F_OK) != 0) return word;
  }
  return "";
}

}  // namespace e2e
