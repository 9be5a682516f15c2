// zelkoria_e2e_wayland: GoogleTest's main plus the programs it plays and drives.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

#include "desk.h"
#include "process.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wayland_e2e::Programs& programs = wayland_e2e::ThePrograms();
  // GoogleTest has already removed its own flags from argv. Every option except --native takes the
  // next argument as its value, and an unknown option skips one argument as well.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--native") == 0) {
      programs.native = true;  // the game is also a native Wayland client
      continue;
    }
    // A value-taking option given last, with no value, ends parsing and leaves that program empty.
    if (i + 1 >= argc) break;
    if (std::strcmp(argv[i], "--game") == 0)
      programs.game = argv[i + 1];
    else if (std::strcmp(argv[i], "--observer") == 0)
      programs.observer = argv[i + 1];
    else if (std::strcmp(argv[i], "--input") == 0)
      programs.input = argv[i + 1];
    else if (std::strcmp(argv[i], "--output-scale") == 0)
      programs.outputScale = argv[i + 1];
    ++i;
  }
  // --output-scale and --native are optional. A missing game, observer or input program makes the
  // process exit with 2 before any test runs.
  if (programs.game.empty() || programs.observer.empty() || programs.input.empty()) {
    std::cerr << "usage: zelkoria_e2e_wayland [gtest flags] --game PROGRAM --observer PROGRAM"
                 " --input PROGRAM [--output-scale PROGRAM] [--native]\n";
    return 2;
  }
  desktop::EndChildrenOnSignals();
  return RUN_ALL_TESTS();
}
