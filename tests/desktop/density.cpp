// xrdb and `wine reg` rather than writing the property or the registry file ourselves: both are
// what a desktop's own settings tools do, so the program reads them as it would there.
#include "density.h"

namespace desktop {

std::string ScreenForScale(int scale) {
  if (scale <= 1) return "1024x768x24";
  return std::to_string(640 * scale) + "x" + std::to_string(512 * scale) + "x24";
}

std::string DensityCommand(int scale, bool wine, WineServerLife server) {
  const std::string dpi = std::to_string(96 * scale);
  if (wine) {
    if (server == WineServerLife::Persistent) {
      return "wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " + dpi +
             " /f";
    }
    // A server that ends with its programs refuses new ones while it shuts down and kills what
    // reached it two seconds on: `reg`, and the program after it, each get a server of their own.
    // One shell for the three, as the command may be run as `sh -c "exec <command>"`.
    return "sh -c 'wineserver -w && wine reg add \"HKCU\\Control Panel\\Desktop\" /v LogPixels "
           "/t REG_DWORD /d " +
           dpi + " /f && wineserver -w'";
  }
  if (scale == 1) return "xrdb -remove";
  return "printf 'Xft.dpi: " + dpi + "\\n' | xrdb -nocpp -merge";
}

}  // namespace desktop
