// What zelkoria_e2e was asked to drive: --game, --close and --wine, and the patience that follows.
#pragma once

#include <chrono>
#include <string>

namespace e2e {

struct Options {
  std::string game;   // shell command that starts the game
  std::string close;  // shell command that asks it to close; empty: WM_DELETE_WINDOW
  bool wine = false;  // the game runs under Wine in a private prefix
  std::string exe32;  // with --wine: the two builds, one of which the run plays (wine_build.h)
  std::string exe64;
};

// Parses what GoogleTest left of the command line; returns an error text, empty on success.
std::string ParseOptions(int argc, char** argv);
const Options& GetOptions();
// Under Wine the command is known once the run has chosen a build.
void SetGameCommand(const std::string& command);

// How long to wait for anything the game should do: Wine starts and reacts far slower.
std::chrono::milliseconds Patience();
// How long to watch for something that must not happen (a box after a dead click, a resize).
std::chrono::milliseconds Vigil();

// Paths named in a command (tokens with a '/') that do not exist; the first missing one or "".
std::string FirstMissingPath(const std::string& command);

}  // namespace e2e
