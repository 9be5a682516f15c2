// The scale rule: density first, then what the work area leaves room for.
#include "scene/scale.h"

#include <algorithm>
#include <cmath>

namespace zelkoria::scene {
namespace {

// Far beyond any screen made; keeps a silly dpi from overflowing the arithmetic below.
constexpr int kLargestScale = 64;

}  // namespace

int NearestScale(double dpi) {
  if (!(dpi > 0)) return 1;  // NaN too
  const double ratio = std::min(dpi / kDefaultDpi, static_cast<double>(kLargestScale));
  return std::max(1, static_cast<int>(std::ceil(ratio - 0.5)));  // a half goes down
}

int ChooseScale(double dpi, int workWidth, int workHeight, int frameWidth, int frameHeight) {
  const PixelRect client = ClientArea();
  const int fitsAcross = (workWidth - frameWidth) / client.width;
  const int fitsDown = (workHeight - frameHeight) / client.height;
  return std::max(1, std::min({NearestScale(dpi), fitsAcross, fitsDown}));
}

}  // namespace zelkoria::scene
