// The kernels behind StretchRowDoubled, one per kernel set (simd/kernel_set.h) and surface pixel
// (std::uint16_t for 5-6-5, std::uint32_t for x8r8g8b8); each takes the arguments that
// StretchRowDoubled describes.
#pragma once

#include <cstdint>

namespace simd {

// Pixel by pixel; any width.
template <class TPixel>
void StretchRowDoubledPlain(const std::uint8_t* in, int width, TPixel* upper, TPixel* lower,
                            std::uint8_t* blackOnSurface);

// In 64-bit words and loops that compilers vectorise; rows of at least one chunk.
template <class TPixel>
void StretchRowDoubledPortable(const std::uint8_t* in, int width, TPixel* upper, TPixel* lower,
                               std::uint8_t* blackOnSurface);

// With AVX2; rows of at least one chunk.
template <class TPixel>
void StretchRowDoubledAvx2(const std::uint8_t* in, int width, TPixel* upper, TPixel* lower,
                           std::uint8_t* blackOnSurface);

}  // namespace simd
