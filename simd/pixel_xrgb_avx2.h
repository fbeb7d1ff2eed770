// Eight 5-6-5 pixels widened to x8r8g8b8 (WidenToXrgb) with AVX2, for the kernels that write
// x8r8g8b8 pixels.
#pragma once

#include "simd/cpu_features.h"

#if QUORVANE_AVX2_KERNELS
#include <immintrin.h>

namespace simd {

QUORVANE_TARGET_AVX2 inline __m256i MaskedLanes(__m256i v, int mask) {
  return _mm256_and_si256(v, _mm256_set1_epi32(mask));
}

// `pixels` holds a 5-6-5 pixel in the low half of each 32-bit lane.
QUORVANE_TARGET_AVX2 inline __m256i WidenLanesToXrgb(__m256i pixels) {
  const __m256i red = _mm256_or_si256(MaskedLanes(_mm256_slli_epi32(pixels, 8), 0xF80000),
                                      MaskedLanes(_mm256_slli_epi32(pixels, 3), 0x070000));
  const __m256i green = _mm256_or_si256(MaskedLanes(_mm256_slli_epi32(pixels, 5), 0x00FC00),
                                        MaskedLanes(_mm256_srli_epi32(pixels, 1), 0x000300));
  const __m256i blue = _mm256_or_si256(MaskedLanes(_mm256_slli_epi32(pixels, 3), 0x0000F8),
                                       MaskedLanes(_mm256_srli_epi32(pixels, 2), 0x000007));
  return _mm256_or_si256(red, _mm256_or_si256(green, blue));
}

// The eight 5-6-5 pixels of `pixels` widened.
QUORVANE_TARGET_AVX2 inline __m256i WidenToXrgb8(__m128i pixels) {
  return WidenLanesToXrgb(_mm256_cvtepu16_epi32(pixels));
}

}  // namespace simd

#endif
