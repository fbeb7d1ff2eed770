// The 16-bit 5-6-5 pixel of the full-screen back surface, which the stretch kernels write.
#pragma once

#include <cstdint>

namespace simd {

constexpr std::uint16_t To565(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

}  // namespace simd
