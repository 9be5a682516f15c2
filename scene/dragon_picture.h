// The dragon GIF, embedded in the program at build time from assets/dragon/dragon.gif.
#pragma once

#include <cstddef>
#include <span>

extern const unsigned char kDragonGif[];
extern const std::size_t kDragonGifSize;

namespace zelkoria::scene {
inline std::span<const unsigned char> DragonGif() { return {kDragonGif, kDragonGifSize}; }
}  // namespace zelkoria::scene
