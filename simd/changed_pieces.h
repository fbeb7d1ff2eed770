// What changed in a row of the 5-6-5 picture since the last frame, in pieces of a few pixels, so
// that a display converts, scales and sends only those.
#pragma once

#include <cstdint>

#include "simd/kernel_set.h"

namespace simd {

// A row's pieces: this many pixels each, the last one shorter where the row is.
inline constexpr int kPiecePixels = 16;

// Compares the `count` pixels of `in` with `last`, piece by piece. A piece that differs is copied
// into `last` and flagged: changed[piece] is 1 for it and 0 for a piece that is the same.
void TakeChangedPieces(TKernelSet kernels, const std::uint16_t* in, std::uint16_t* last, int count,
                       std::uint8_t* changed);

}  // namespace simd
