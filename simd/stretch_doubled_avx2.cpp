// Doubled stretch, AVX2 kernel (simd/stretch_doubled.h): a chunk regrouped into lanes, converted
// by shuffles and one multiply-add, doubled by unpacking. How: docs/kernels.md.
#include <array>

#include "simd/pixel_chunks_avx2.h"
#include "simd/pixel_xrgb_avx2.h"
#include "simd/stretch_doubled_kernels.h"

#if QUORVANE_AVX2_KERNELS

namespace simd {
namespace {

using TControl = std::array<std::uint8_t, 32>;

// A byte shuffle of piece `piece` (0 = a, 1 = b, 2 = c) that fills word w (0..7) of each lane with
// pixel first + w: its byte `low` in the word's low byte and its byte `high` in the high byte,
// where that byte lies in this piece. -1, or a byte in another piece, gives 0.
constexpr TControl WordControl(int piece, int first, int low, int high) {
  TControl control{};
  for (int lane = 0; lane < 2; ++lane) {
    for (int w = 0; w < 8; ++w) {
      const int parts[2] = {low, high};
      for (int half = 0; half < 2; ++half) {
        const int byte = parts[half] < 0 ? -1 : 3 * (first + w) + parts[half];
        control[16 * lane + 2 * w + half] =
            byte >= 0 && byte / 16 == piece ? static_cast<std::uint8_t>(byte % 16) : 0x80;
      }
    }
  }
  return control;
}

// Pixels 0-7 of a lane lie in pieces a and b, pixels 8-15 in b and c.
constexpr TControl kBlueGreenLowA = WordControl(0, 0, 0, 1);
constexpr TControl kBlueGreenLowB = WordControl(1, 0, 0, 1);
constexpr TControl kRedLowA = WordControl(0, 0, -1, 2);
constexpr TControl kRedLowB = WordControl(1, 0, -1, 2);
constexpr TControl kBlueGreenHighB = WordControl(1, 8, 0, 1);
constexpr TControl kBlueGreenHighC = WordControl(2, 8, 0, 1);
constexpr TControl kRedHighB = WordControl(1, 8, -1, 2);
constexpr TControl kRedHighC = WordControl(2, 8, -1, 2);

QUORVANE_TARGET_AVX2 inline __m256i Load(const TControl& control) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(control.data()));
}

QUORVANE_TARGET_AVX2 inline __m256i Shuffle2(__m256i x, const TControl& cx, __m256i y,
                                             const TControl& cy) {
  return _mm256_or_si256(_mm256_shuffle_epi8(x, Load(cx)), _mm256_shuffle_epi8(y, Load(cy)));
}

// Words of blue | green << 8 and red << 8 to 5-6-5.
QUORVANE_TARGET_AVX2 inline __m256i Words565(__m256i blueGreen, __m256i red) {
  const __m256i keep = _mm256_set1_epi16(static_cast<short>(0xFCF8));  // blue 5 bits, green 6
  const __m256i weights = _mm256_set1_epi16(64 << 8 | 1);              // blue * 1 + green * 64
  const __m256i blue5green6 =
      _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_and_si256(blueGreen, keep), weights), 3);
  const __m256i red5 = _mm256_and_si256(red, _mm256_set1_epi16(static_cast<short>(0xF800)));
  return _mm256_or_si256(blue5green6, red5);
}

// Sixteen 5-6-5 surface pixels at `row`, or the same widened to x8r8g8b8.
QUORVANE_TARGET_AVX2 inline void StoreSixteen(std::uint16_t* row, __m256i pixels) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), pixels);
}
QUORVANE_TARGET_AVX2 inline void StoreSixteen(std::uint32_t* row, __m256i pixels) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(row),
                      WidenToXrgb8(_mm256_castsi256_si128(pixels)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + 8),
                      WidenToXrgb8(_mm256_extracti128_si256(pixels, 1)));
}

// Returns whether the chunk is black.
template <class TPixel>
QUORVANE_TARGET_AVX2 bool StretchChunk(const std::uint8_t* in, TPixel* upper, TPixel* lower,
                                       bool blackOnSurface) {
  const __m256i y0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  const __m256i y1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32));
  const __m256i y2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 64));
  const __m256i any = _mm256_or_si256(_mm256_or_si256(y0, y1), y2);
  if (_mm256_testz_si256(any, any)) {
    if (blackOnSurface) return true;
    constexpr int kVectors = 4 * static_cast<int>(sizeof(TPixel)) / 2;  // a row's 64 pixels
    const __m256i black = _mm256_setzero_si256();
    for (TPixel* row : {upper, lower}) {
      for (int i = 0; i < kVectors; ++i) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row) + i, black);
      }
    }
    return true;
  }
  const auto [a, b, c] = chunk::Regroup({y0, y1, y2});

  // Lane 0: pixels 0-7 (low) and 8-15 (high); lane 1: pixels 16-23 and 24-31.
  const __m256i low =
      Words565(Shuffle2(a, kBlueGreenLowA, b, kBlueGreenLowB), Shuffle2(a, kRedLowA, b, kRedLowB));
  const __m256i high = Words565(Shuffle2(b, kBlueGreenHighB, c, kBlueGreenHighC),
                                Shuffle2(b, kRedHighB, c, kRedHighC));

  const __m256i d0 = _mm256_unpacklo_epi16(low, low);    // pixels 0-3   | 16-19, each twice
  const __m256i d1 = _mm256_unpackhi_epi16(low, low);    // pixels 4-7   | 20-23
  const __m256i d2 = _mm256_unpacklo_epi16(high, high);  // pixels 8-11  | 24-27
  const __m256i d3 = _mm256_unpackhi_epi16(high, high);  // pixels 12-15 | 28-31
  const __m256i pixels0to7 = _mm256_permute2x128_si256(d0, d1, 0x20);
  const __m256i pixels8to15 = _mm256_permute2x128_si256(d2, d3, 0x20);
  const __m256i pixels16to23 = _mm256_permute2x128_si256(d0, d1, 0x31);
  const __m256i pixels24to31 = _mm256_permute2x128_si256(d2, d3, 0x31);
  for (TPixel* row : {upper, lower}) {
    StoreSixteen(row, pixels0to7);
    StoreSixteen(row + 16, pixels8to15);
    StoreSixteen(row + 32, pixels16to23);
    StoreSixteen(row + 48, pixels24to31);
  }
  return false;
}

}  // namespace

template <class TPixel>
QUORVANE_TARGET_AVX2 void StretchRowDoubledAvx2(const std::uint8_t* in, int width, TPixel* upper,
                                                TPixel* lower, std::uint8_t* blackOnSurface) {
  const int chunks = chunk::Count(width);
  for (int i = 0; i < chunks; ++i) {
    const int x = chunk::Start(i, width);
    blackOnSurface[i] =
        StretchChunk(in + 3 * x, upper + 2 * x, lower + 2 * x, blackOnSurface[i] != 0);
  }
}

template void StretchRowDoubledAvx2(const std::uint8_t*, int, std::uint16_t*, std::uint16_t*,
                                    std::uint8_t*);
template void StretchRowDoubledAvx2(const std::uint8_t*, int, std::uint32_t*, std::uint32_t*,
                                    std::uint8_t*);

}  // namespace simd

#endif
