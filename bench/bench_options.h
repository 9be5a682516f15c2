// The benchmark driver's command line:
//   bench_driver [--game CMD] [--reference CMD] [--runs N] [--clicks N] [--idle SECONDS]
//                [--warmups N] [--wine] [--wine-prefix DIR] [--keeper EXE|none] [--nice N]
//                [--scale N]
// CMD is a program path with optional arguments separated by spaces; under --wine it is the
// .exe, started as `wine CMD`. --wine-prefix reuses a prefix; without it a temporary one is used.
// The keeper (by default the Win32 reference run with /keep) keeps Wine's desktop up between runs.
// --nice (default -10, where allowed) sets the priority that the desktop, Wine and both programs
// inherit, so that other work on a shared machine disturbs the runs less; 0 leaves it alone.
// --scale N (2 or more) also runs the game at N times 96 dpi in every round (Xft.dpi on the
// display, LogPixels in Wine's prefix), on a screen large enough for it (all runs then use that
// screen), and adds a table of the game at that scale against the game at scale 1.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Options {
  std::vector<std::string> game, reference;
  int runs = 7, clicks = 3, warmups = 1, nice = -10;
  int scale = 1;
  double idleMs = 3000;
  bool wine = false;
  std::string winePrefix;
  std::string keeper;  // empty: none
};

// False on a malformed command line. Fills in the defaults: the lead's build trees for the
// game, the reference beside the driver (or in the Windows build tree).
bool ParseOptions(int argc, char** argv, Options& options);
extern const char kUsage[];

}  // namespace bench
