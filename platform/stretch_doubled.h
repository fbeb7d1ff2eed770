// One row of a 24-bit image enlarged twice over onto the 5-6-5 back surface: each pixel becomes a
// 2 x 2 block. This is the whole cost of composing a frame, so it has an AVX2 kernel beside the
// plain one.
#pragma once

#include <cstdint>

namespace platform {

// A row is converted in chunks of this many pixels; when the width is not a multiple of it, the
// last chunk overlaps the one before. Chunk i starts at StretchChunkStart(i, width).
constexpr int kStretchChunkPixels = 32;

// Conditionals rather than std::min and std::max: these run for every chunk, and GCC keeps the
// references those take in memory.
constexpr int StretchChunkCount(int width) {
  return width > 0 ? (width + kStretchChunkPixels - 1) / kStretchChunkPixels : 0;
}

constexpr int StretchChunkStart(int chunk, int width) {
  const int last = width > kStretchChunkPixels ? width - kStretchChunkPixels : 0;
  const int start = chunk * kStretchChunkPixels;
  return start < last ? start : last;
}

// Converts `width` pixels (blue, green, red bytes) at `in` to 5-6-5 and writes each one twice,
// side by side, into both `upper` and `lower` (2 * width pixels each).
//
// `blackOnSurface` holds a flag per chunk: set, it says the chunk's pixels in both rows are black
// already, and a chunk that is black again is then not written. Most of the saver's picture stays
// black from frame to frame, and the surface is memory the screen has just read, so each write
// there is a cache miss. On return the flags say which chunks are black now.
void StretchRowDoubled(const std::uint8_t* in, int width, std::uint16_t* upper,
                       std::uint16_t* lower, std::uint8_t* blackOnSurface);

// The same, one pixel at a time: the kernel for CPUs without AVX2.
void StretchRowDoubledPlain(const std::uint8_t* in, int width, std::uint16_t* upper,
                            std::uint16_t* lower, std::uint8_t* blackOnSurface);

}  // namespace platform
