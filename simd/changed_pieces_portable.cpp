// Changed pieces of a row, portable kernel (simd/changed_pieces.h): a whole piece is compared in
// four 64-bit words, inline; the last, shorter piece goes through memcmp.
#include <algorithm>
#include <cstring>

#include "simd/changed_pieces.h"
#include "simd/changed_pieces_kernels.h"

namespace simd {
namespace {

bool SameWholePiece(const std::uint16_t* a, const std::uint16_t* b) {
  static_assert(kPiecePixels * sizeof(std::uint16_t) == 4 * sizeof(std::uint64_t));
  std::uint64_t x[4];
  std::uint64_t y[4];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}

}  // namespace

void TakeChangedPiecesPortable(const std::uint16_t* in, std::uint16_t* last, int count,
                               std::uint8_t* changed) {
  for (int start = 0, piece = 0; start < count; start += kPiecePixels, ++piece) {
    const int pixels = std::min(kPiecePixels, count - start);
    const auto bytes = static_cast<std::size_t>(pixels) * sizeof(std::uint16_t);
    const bool same = pixels == kPiecePixels ? SameWholePiece(in + start, last + start)
                                             : std::memcmp(in + start, last + start, bytes) == 0;
    changed[piece] = same ? 0 : 1;
    if (same) continue;
    std::memcpy(last + start, in + start, bytes);
  }
}

}  // namespace simd
