// The benchmark driver's command line:
//   bench_driver [--game CMD] [--reference CMD] [--runs N] [--clicks N] [--idle SECONDS]
//                [--warmups N] [--nice N]
//                [--wine EXE32 EXE64] [--wine-reference EXE32 EXE64] [--wine-prefix DIR]
//                [--keeper EXE|none] [--scale N]
// CMD is a program path with optional arguments separated by spaces. --wine compares the Windows
// program instead: of its 32-bit and 64-bit builds, the one this machine can play (as the e2e
// run chooses, tests/desktop/wine_build.h), against the reference of the same build (by default
// bench/win32_reference.exe in the build tree of each exe); the run says which and why.
// --wine-prefix reuses a prefix; without it a temporary one is used. The keeper (by default the
// chosen reference run with /keep) keeps Wine's desktop up between runs.
// --nice (default -10, where allowed) sets the priority that the desktop, Wine and both programs
// inherit, so that other work on a shared machine disturbs the runs less; 0 leaves it alone.
// --scale N (2 to 4) also runs the game at N times 96 dpi in every round (Xft.dpi on the display,
// LogPixels in Wine's prefix, put back afterwards), on a screen large enough for it (all runs then
// use that screen), and adds a table of the game at that scale against the game at scale 1. On
// Linux the reference runs at that scale too (`--scale N`: its window and line N times larger),
// and the scaled game is compared with it; under Wine, with the reference at 1.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Options {
  // The commands compared; under Wine the chosen builds' .exe, filled in by ChooseWinePrograms.
  std::vector<std::string> game, reference;
  int runs = 7, clicks = 3, warmups = 1, nice = -10;
  int scale = 1;  // the game's second density, as a multiple of 96 dpi; 1: none
  double idleMs = 3000;
  bool wine = false;
  std::string gameExe32, gameExe64, referenceExe32, referenceExe64;
  std::string winePrefix;
  std::string keeper;  // empty: none
};

// False on a malformed command line. Fills in the defaults: the lead's build trees for the
// game, the reference beside the driver (or in the Windows build trees).
bool ParseOptions(int argc, char** argv, Options& options);
// Under Wine, once the build is chosen (bits 32 or 64): the game and reference to run, and the
// keeper unless one was named.
void ChooseWinePrograms(int bits, Options& options);
extern const char kUsage[];

}  // namespace bench
