// Glow filter, AVX2 kernel: a whole row at once on compact rows of one byte per cell, the copy and
// the filter in one pass. How and why it matches the plain kernel: docs/kernels.md.
#include <cstring>

#include "field/field_geometry.h"
#include "render/apply_glow_kernels.h"
#include "simd/pixel_chunks_avx2.h"

#if QUORVANE_AVX2_KERNELS

namespace render {
namespace {

namespace chunk = simd::chunk;

constexpr int kTop = field::kGlowTop;
constexpr int kBottom = field::kGlowBottom;
constexpr int kLeft = field::kGlowLeft;
constexpr int kRight = field::kGlowRight;
constexpr int kLastStart = chunk::Start(chunk::Count(field::kFieldWidth) - 1, field::kFieldWidth);
constexpr int kWidth = field::kFieldWidth;
constexpr int kRowBytes = kWidth * field::kBytesPerPixel;

constexpr chunk::TRegionMasks kMasks[3] = {chunk::MakeRegionMasks(0, kLeft, kRight, kWidth),
                                           chunk::MakeRegionMasks(1, kLeft, kRight, kWidth),
                                           chunk::MakeRegionMasks(2, kLeft, kRight, kWidth)};

// One byte per cell, with room on both sides for the neighbours of the first and last columns.
struct TCompactRow {
  static constexpr int kPad = 32;
  alignas(32) std::uint8_t bytes[kPad + kWidth + kPad] = {};
  std::uint8_t* At(int x) { return bytes + kPad + x; }
  const std::uint8_t* At(int x) const { return bytes + kPad + x; }
};

QUORVANE_TARGET_AVX2 void GatherRow(const std::uint8_t* row, const __m256i control[3],
                                    TCompactRow& into) {
  for (int x = 0; x < kLastStart; x += chunk::kCells) {
    chunk::StoreBytes(into.At(x), chunk::Gather(row + 3 * x, control));
  }
  chunk::StoreBytes(into.At(kLastStart), chunk::Gather(row + 3 * kLastStart, control));
}

// The filtered values of 32 cells from the cells themselves and their diagonal neighbours.
QUORVANE_TARGET_AVX2 inline __m256i Glow(__m256i cell, __m256i downLeft, __m256i downRight,
                                         __m256i upLeft, __m256i upRight) {
  const __m256i ones = _mm256_set1_epi8(1);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i scale = _mm256_set1_epi16(static_cast<short>(kGlowScale));
  // Sums of the first and last eight cells of each lane; pairs of bytes add in one multiply-add.
  const __m256i low = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(cell, downLeft), ones),
                       _mm256_maddubs_epi16(_mm256_unpacklo_epi8(downRight, upLeft), ones)),
      _mm256_unpacklo_epi8(upRight, zero));
  const __m256i high = _mm256_add_epi16(
      _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(cell, downLeft), ones),
                       _mm256_maddubs_epi16(_mm256_unpackhi_epi8(downRight, upLeft), ones)),
      _mm256_unpackhi_epi8(upRight, zero));
  // At most 357 after scaling: the pack saturates at 255, the cap takes it to 250.
  const __m256i scaled =
      _mm256_packus_epi16(_mm256_mulhi_epu16(low, scale), _mm256_mulhi_epu16(high, scale));
  return _mm256_min_epu8(scaled, _mm256_set1_epi8(static_cast<char>(250)));
}

// The rows around row y as the filter sees them.
struct TRowsAround {
  const TCompactRow* above;  // the light from row y - 1
  const TCompactRow* life;   // LifeBitmap row y
  const TCompactRow* below;  // LifeBitmap row y + 1
  TCompactRow* light;        // row y, filtered
};

// Filters the chunk of row y from column x and writes it to ScreenBitmap's row `to`, taking the
// bytes under `keep` from LifeBitmap's row `from`.
QUORVANE_TARGET_AVX2 inline void FilterChunk(const TRowsAround& rows, int x,
                                             const std::uint8_t* from, std::uint8_t* to,
                                             const __m256i spread[3], const chunk::TMasks& keep) {
  const __m256i cell = chunk::LoadBytes(rows.life->At(x));
  const __m256i downLeft = chunk::LoadBytes(rows.below->At(x - 1));
  const __m256i downRight = chunk::LoadBytes(rows.below->At(x + 1));
  const __m256i upLeft = chunk::LoadBytes(rows.above->At(x - 1));
  const __m256i upRight = chunk::LoadBytes(rows.above->At(x + 1));
  const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_or_si256(cell, downLeft), downRight),
                                      _mm256_or_si256(upLeft, upRight));
  if (_mm256_testz_si256(any, any)) {
    // No light and no live cell: the chunk stays dark, a plain copy.
    chunk::StoreBytes(rows.light->At(x), _mm256_setzero_si256());
    const chunk::TSpread copy = chunk::LoadChunk(from + 3 * x);
    chunk::StoreBytes(to + 3 * x, copy.v0);
    chunk::StoreBytes(to + 3 * x + 32, copy.v1);
    chunk::StoreBytes(to + 3 * x + 64, copy.v2);
    return;
  }
  const __m256i cells = Glow(cell, downLeft, downRight, upLeft, upRight);
  chunk::StoreBytes(rows.light->At(x), cells);
  chunk::Blend(to + 3 * x, from + 3 * x, chunk::Spread(cells, spread), keep);
}

QUORVANE_TARGET_AVX2 void GlowRows(field::TCellField& field) {
  const int c = field.CellChannel;
  __m256i gather[3], spread[3];
  for (int v = 0; v < 3; ++v) {
    gather[v] = chunk::Load(chunk::kControls[c].gather[v]);
    spread[v] = chunk::Load(chunk::kControls[c].spread[v]);
  }
  const chunk::TMasks first = chunk::LoadMasks(kMasks[c].first);
  const chunk::TMasks middle = chunk::LoadMasks(kMasks[c].middle);
  const chunk::TMasks last = chunk::LoadMasks(kMasks[c].last);

  TCompactRow compact[4];
  TCompactRow* above = &compact[0];
  TCompactRow* light = &compact[1];
  TCompactRow* life = &compact[2];
  TCompactRow* below = &compact[3];
  GatherRow(field.LifeRows[kTop - 1], gather, *above);  // row 4 lights row 5 as copied
  GatherRow(field.LifeRows[kTop], gather, *life);
  for (int y = kTop; y <= kBottom; ++y) {
    GatherRow(field.LifeRows[y + 1], gather, *below);
    const TRowsAround rows{above, life, below, light};
    const std::uint8_t* from = field.LifeRows[y];
    std::uint8_t* to = field.ScreenRows[y];
    FilterChunk(rows, 0, from, to, spread, first);
    for (int x = chunk::kCells; x < kLastStart; x += chunk::kCells) {
      FilterChunk(rows, x, from, to, spread, middle);
    }
    FilterChunk(rows, kLastStart, from, to, spread, last);
    // Outside the filtered columns the next row sees the copied values.
    for (int x = 0; x < kLeft; ++x) *light->At(x) = *life->At(x);
    for (int x = kRight + 1; x < kWidth; ++x) *light->At(x) = *life->At(x);
    std::swap(above, light);
    std::swap(life, below);
  }
}

}  // namespace

void ApplyGlowAvx2(field::TCellField& field) {
  for (int y = 0; y < field::kFieldHeight; ++y) {
    if (y < kTop || y > kBottom) std::memcpy(field.ScreenRows[y], field.LifeRows[y], kRowBytes);
  }
  GlowRows(field);
}

}  // namespace render

#endif
