// The kernels behind StretchRowDoubled, one per kernel set (simd/kernel_set.h); each takes the
// arguments that StretchRowDoubled describes.
#pragma once

#include <cstdint>

namespace simd {

// Pixel by pixel; any width.
void StretchRowDoubledPlain(const std::uint8_t* in, int width, std::uint16_t* upper,
                            std::uint16_t* lower, std::uint8_t* blackOnSurface);

// In 64-bit words and loops that compilers vectorise; rows of at least one chunk.
void StretchRowDoubledPortable(const std::uint8_t* in, int width, std::uint16_t* upper,
                               std::uint16_t* lower, std::uint8_t* blackOnSurface);

// With AVX2; rows of at least one chunk.
void StretchRowDoubledAvx2(const std::uint8_t* in, int width, std::uint16_t* upper,
                           std::uint16_t* lower, std::uint8_t* blackOnSurface);

}  // namespace simd
