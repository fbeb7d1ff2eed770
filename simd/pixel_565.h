// The 16-bit 5-6-5 pixel of the full-screen back surface, which the stretch kernels write, and the
// same pixel on an x8r8g8b8 surface.
#pragma once

#include <cstdint>

namespace simd {

constexpr std::uint16_t To565(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

// One 5-6-5 pixel as x8r8g8b8, the format of almost every X server at depth 24: each channel
// widened to eight bits by repeating its top bits below it, so that full scale stays full scale.
constexpr std::uint32_t WidenToXrgb(std::uint16_t pixel) {
  const std::uint32_t r = pixel >> 11U;
  const std::uint32_t g = (pixel >> 5U) & 0x3FU;
  const std::uint32_t b = pixel & 0x1FU;
  return (r << 3U | r >> 2U) << 16U | (g << 2U | g >> 4U) << 8U | (b << 3U | b >> 2U);
}

// A 5-6-5 pixel as a surface of `TPixel`s holds it: as it is, or widened to x8r8g8b8.
template <class TPixel>
constexpr TPixel SurfacePixel(std::uint16_t pixel) {
  if constexpr (sizeof(TPixel) == sizeof(std::uint32_t)) {
    return WidenToXrgb(pixel);
  } else {
    return pixel;
  }
}

}  // namespace simd
