// One row of a 24-bit image enlarged twice over onto the 5-6-5 back surface: each pixel becomes a
// 2 x 2 block. This is the whole cost of composing a frame, so it has an AVX2 kernel beside the
// plain one.
#pragma once

#include <cstdint>

namespace platform {

// Converts `width` pixels (blue, green, red bytes) at `in` to 5-6-5 and writes each one twice,
// side by side, into both `upper` and `lower` (2 * width pixels each).
void StretchRowDoubled(const std::uint8_t* in, int width, std::uint16_t* upper,
                       std::uint16_t* lower);

// The same, one pixel at a time: the kernel for CPUs without AVX2.
void StretchRowDoubledPlain(const std::uint8_t* in, int width, std::uint16_t* upper,
                            std::uint16_t* lower);

}  // namespace platform
