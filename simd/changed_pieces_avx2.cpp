// Changed pieces of a row, AVX2 kernel (simd/changed_pieces.h): a whole piece (32 bytes) is
// compared in one comparison; the last, shorter piece goes pixel by pixel.
#include <algorithm>

#include "simd/changed_pieces.h"
#include "simd/changed_pieces_kernels.h"
#include "simd/cpu_features.h"

#if QUORVANE_AVX2_KERNELS
#include <immintrin.h>

namespace simd {

QUORVANE_TARGET_AVX2 void TakeChangedPiecesAvx2(const std::uint16_t* in, std::uint16_t* last,
                                                int count, std::uint8_t* changed) {
  static_assert(kPiecePixels * sizeof(std::uint16_t) == sizeof(__m256i));
  int start = 0;
  int piece = 0;
  for (; start + kPiecePixels <= count; start += kPiecePixels, ++piece) {
    const __m256i now = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + start));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last + start));
    const bool same = _mm256_movemask_epi8(_mm256_cmpeq_epi8(now, before)) == -1;
    changed[piece] = same ? 0 : 1;
    if (same) continue;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(last + start), now);
  }
  if (start < count) {
    bool differs = false;
    for (int x = start; x < count; ++x) differs = differs || in[x] != last[x];
    changed[piece] = differs ? 1 : 0;
    if (differs) {
      for (int x = start; x < count; ++x) last[x] = in[x];
    }
  }
}

}  // namespace simd

#endif
