// Rows of 24-bit pixels are worked in chunks of 32 pixels (96 bytes). When the width is not a
// multiple of 32, the last chunk overlaps the one before it; a kernel that writes a chunk writes
// the same values again in the overlap, so a pixel the two share is right whichever of them is
// skipped. Shared by the field's kernels, the glow and the stretch onto the surface.
#pragma once

namespace simd::chunk {

constexpr int kPixels = 32;

// Conditionals rather than std::min and std::max: these run for every chunk, and GCC keeps the
// references those take in memory.
constexpr int Count(int width) {
  return width > 0 ? (width + kPixels - 1) / kPixels : 0;
}

// The first pixel of chunk `chunk` of a row `width` pixels wide.
constexpr int Start(int chunk, int width) {
  const int last = width > kPixels ? width - kPixels : 0;
  const int start = chunk * kPixels;
  return start < last ? start : last;
}

}  // namespace simd::chunk
