// One row of a 24-bit image enlarged twice over onto the back surface, 5-6-5 or x8r8g8b8: each
// pixel becomes a 2 x 2 block. This is the whole cost of composing a frame, so it has a kernel in
// each kernel set.
#pragma once

#include <cstdint>

#include "simd/kernel_set.h"
#include "simd/pixel_chunks.h"

namespace simd {

// A row is converted in chunks of pixels (simd/pixel_chunks.h).
//
// Converts `width` pixels (blue, green, red bytes) at `in` to 5-6-5 and writes each one twice,
// side by side, into both `upper` and `lower` (2 * width pixels each).
//
// `blackOnSurface` holds a flag per chunk: set, it says the chunk's pixels in both rows are black
// already, and a chunk that is black again is then not written. Most of the saver's picture stays
// black from frame to frame, and the surface is memory the screen has just read, so each write
// there is a cache miss. On return the flags say which chunks are black now.
// `kernels` is the kernel set to use (simd::RunKernel).
void StretchRowDoubled(TKernelSet kernels, const std::uint8_t* in, int width, std::uint16_t* upper,
                       std::uint16_t* lower, std::uint8_t* blackOnSurface);

// The same onto an x8r8g8b8 surface, in the same pass: each pixel the 5-6-5 one widened
// (WidenToXrgb), exactly what widening the 5-6-5 surface afterwards would give.
void StretchRowDoubled(TKernelSet kernels, const std::uint8_t* in, int width, std::uint32_t* upper,
                       std::uint32_t* lower, std::uint8_t* blackOnSurface);

}  // namespace simd
