// Changed pieces of a row, plain kernel (simd/changed_pieces.h).
#include <algorithm>

#include "simd/changed_pieces.h"
#include "simd/changed_pieces_kernels.h"

namespace simd {

// Compares pixel by pixel and copies a differing piece whole, so last equals in afterwards. The
// final piece ends at count: 40 pixels give pieces of 16, 16 and 8, and 0 pixels write nothing.
void TakeChangedPiecesPlain(const std::uint16_t* in, std::uint16_t* last, int count,
                            std::uint8_t* changed) {
  for (int start = 0, piece = 0; start < count; start += kPiecePixels, ++piece) {
    const int end = std::min(start + kPiecePixels, count);
    bool differs = false;
    for (int x = start; x < end; ++x) differs = differs || in[x] != last[x];
    changed[piece] = differs ? 1 : 0;
    if (!differs) continue;
    for (int x = start; x < end; ++x) last[x] = in[x];
  }
}

}  // namespace simd
