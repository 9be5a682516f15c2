// Which build of the Windows program this machine can play under Wine: the 32-bit one players
// get, or, where the kernel runs no 32-bit programs, the 64-bit one under 64-bit Wine.
#pragma once

#include <string>

#include "process.h"

namespace desktop {

struct WineBuild {
  std::string exe;     // the Zelkoria.exe to play; empty when neither build can be played
  int bits = 0;        // 32 or 64: which of the two exe is; 0 when neither
  std::string why;     // one line: which build and why, or what is missing
  EnvChanges env;      // WINEARCH (and the 64-bit loader) for every Wine command of the run
  std::string binDir;  // for the 64-bit road: `wine` and `wineboot` wrappers to put first in PATH
};

// Probes the 32-bit Wine loader (skipped when ZELKORIA_E2E_NO_32BIT is set, to try the other
// road on purpose) and picks exe32 or exe64. The wrappers, if any, are written into scratchDir.
WineBuild ChooseWineBuild(const std::string& exe32, const std::string& exe64,
                          const std::string& scratchDir);
// Puts the build's wrappers, if any, first in this process's PATH: children are looked up in
// it, and a shell started for the game inherits it.
void PutWrappersFirstInPath(const WineBuild& build);

}  // namespace desktop
