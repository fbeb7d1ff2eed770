// Widening to x8r8g8b8, AVX2 kernels (simd/widen_xrgb.h): eight pixels at a time, an enlargement
// by one permutation of eight neighbouring pixels. How: docs/kernels.md.
#include "simd/cpu_features.h"
#include "simd/pixel_xrgb_avx2.h"
#include "simd/widen_xrgb.h"
#include "simd/widen_xrgb_kernels.h"

#if QUORVANE_AVX2_KERNELS
#include <immintrin.h>

namespace simd {
QUORVANE_TARGET_AVX2 void WidenRowToXrgbAvx2(const std::uint16_t* in, int count,
                                             std::uint32_t* out) {
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        WidenToXrgb8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x))));
  }
  for (; x < count; ++x) out[x] = WidenToXrgb(in[x]);
}

QUORVANE_TARGET_AVX2 void StretchRowToXrgbAvx2(const std::uint16_t* in, const std::int32_t* columns,
                                               int outCount, std::uint32_t* out,
                                               std::uint32_t* scratch) {
  const std::int32_t origin = columns[0];
  WidenRowToXrgbAvx2(in, columns[outCount - 1] - origin + 1, scratch);
  int x = 0;
  for (; x + 8 <= outCount; x += 8) {
    const std::int32_t first = columns[x];
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + x));
    // Columns rise by at most one per output pixel, so within eight of them the offset from the
    // first stays in 0 to 7, the range the permutation can address: columns 5 5 6 6 7 7 8 8 give 0
    // 0 1 1 2 2 3 3.
    const __m256i index = _mm256_sub_epi32(at, _mm256_set1_epi32(first));
    // Always loads eight pixels, though fewer may be left: near the row's end this reads up to
    // seven pixels past the widened ones. kStretchScratchSlack keeps that read inside scratch, and
    // no index picks a pixel from there.
    const __m256i pixels =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scratch + (first - origin)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_permutevar8x32_epi32(pixels, index));
  }
  for (; x < outCount; ++x) out[x] = scratch[columns[x] - origin];
}

}  // namespace simd

#endif
