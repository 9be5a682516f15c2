// xrdb and `wine reg` rather than writing the property or the registry file ourselves: both are
// what a desktop's own settings tools do, so the program reads them as it would there.
#include "density.h"

namespace desktop {

std::string ScreenForScale(int scale) {
  if (scale <= 1) return "1024x768x24";
  return std::to_string(640 * scale) + "x" + std::to_string(512 * scale) + "x24";
}

std::string DensityCommand(int scale, bool wine) {
  const std::string dpi = std::to_string(96 * scale);
  if (wine) {
    return "wine reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " + dpi +
           " /f";
  }
  if (scale == 1) return "xrdb -remove";
  return "printf 'Xft.dpi: " + dpi + "\\n' | xrdb -nocpp -merge";
}

}  // namespace desktop
