// The kernels behind TakeChangedPieces, one per kernel set (simd/kernel_set.h); each takes the
// arguments that simd/changed_pieces.h describes.
#pragma once

#include <cstdint>

namespace simd {

// Pixel by pixel.
void TakeChangedPiecesPlain(const std::uint16_t* in, std::uint16_t* last, int count,
                            std::uint8_t* changed);
// Pieces compared in 64-bit words.
void TakeChangedPiecesPortable(const std::uint16_t* in, std::uint16_t* last, int count,
                               std::uint8_t* changed);
// With AVX2: a piece compared in one 32-byte comparison.
void TakeChangedPiecesAvx2(const std::uint16_t* in, std::uint16_t* last, int count,
                           std::uint8_t* changed);

}  // namespace simd
