// Generation step, bit-parallel kernel with AVX2: four words per vector, with the shared
// scaffolding of field/bit_row_step.h. How it stores cells and why it is exact: docs/kernels.md.
#include <array>
#include <cstring>

#include "field/bit_row_step.h"
#include "field/field_geometry.h"
#include "field/kernels.h"
#include "simd/pixel_chunks_avx2.h"

#if QUORVANE_AVX2_KERNELS

namespace field {
namespace {

namespace chunk = simd::chunk;

constexpr int kLeft = kInteriorLeft;
constexpr int kRight = kInteriorRight;
constexpr int kFirstRow = kStepFirstRow;
constexpr int kLastRow = kStepLastRow;
constexpr int kWholeChunks = kFieldWidth / chunk::kCells;
constexpr int kLastStart = chunk::Start(chunk::Count(kFieldWidth) - 1, kFieldWidth);

constexpr int kWords = 8;
struct alignas(32) TBitRow {
  std::uint64_t words[kWords];

  static constexpr std::size_t size() { return kWords; }
  constexpr std::uint64_t& operator[](std::size_t w) { return words[w]; }
  constexpr const std::uint64_t& operator[](std::size_t w) const { return words[w]; }
};

constexpr TBitRow kInterior = bit_rows::MakeInterior<TBitRow>();

// --- Rows as two vectors of four words --------------------------------------------------------

struct TVectors {
  __m256i low, high;  // words 0-3 and 4-7
};

QUORVANE_TARGET_AVX2 inline TVectors Load(const TBitRow& row) {
  const auto* p = reinterpret_cast<const __m256i*>(row.words);
  return {_mm256_load_si256(p), _mm256_load_si256(p + 1)};
}

QUORVANE_TARGET_AVX2 inline void Store(TBitRow& row, TVectors v) {
  auto* p = reinterpret_cast<__m256i*>(row.words);
  _mm256_store_si256(p, v.low);
  _mm256_store_si256(p + 1, v.high);
}

// A row and, for each of its words, the word before it and the word after it.
struct TRow {
  TVectors at, before, after;
};

QUORVANE_TARGET_AVX2 inline TRow Neighbours(TVectors a) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i middle = _mm256_permute2x128_si256(a.low, a.high, 0x21);  // words 2-5
  const __m256i first = _mm256_permute2x128_si256(a.low, zero, 0x08);     // 0, 0, 0, 1
  const __m256i last = _mm256_permute2x128_si256(a.high, zero, 0x81);     // 6, 7, 0, 0
  return {a,
          {_mm256_alignr_epi8(a.low, first, 8), _mm256_alignr_epi8(a.high, middle, 8)},
          {_mm256_alignr_epi8(middle, a.low, 8), _mm256_alignr_epi8(last, a.high, 8)}};
}

// Right<k>: cell x + k of each cell x, as bit x (k = 1 .. 3). Left: cell x - 1.
template <int k>
QUORVANE_TARGET_AVX2 inline __m256i Right(__m256i at, __m256i after) {
  return _mm256_or_si256(_mm256_srli_epi64(at, k), _mm256_slli_epi64(after, 64 - k));
}
QUORVANE_TARGET_AVX2 inline __m256i Left(__m256i at, __m256i before) {
  return _mm256_or_si256(_mm256_slli_epi64(at, 1), _mm256_srli_epi64(before, 63));
}

// Each cell plus its two horizontal neighbours, as a two-bit sum.
struct THalfSum {
  __m256i low, high;
};
struct TRowSum {
  THalfSum half[2];
};

QUORVANE_TARGET_AVX2 inline THalfSum HalfSum(__m256i at, __m256i before, __m256i after) {
  const __m256i left = Left(at, before);
  const __m256i right = Right<1>(at, after);
  const __m256i pair = _mm256_xor_si256(left, at);
  return {_mm256_xor_si256(pair, right),
          _mm256_or_si256(_mm256_and_si256(left, at), _mm256_and_si256(right, pair))};
}

QUORVANE_TARGET_AVX2 inline TRowSum Sum(const TRow& r) {
  return {{HalfSum(r.at.low, r.before.low, r.after.low),
           HalfSum(r.at.high, r.before.high, r.after.high)}};
}

// For each cell x as the left column of a test window: whether columns x .. x + 3 hold any live
// cell, and whether they read 0 L L 0.
struct TWindows {
  TVectors filled, block;
};

QUORVANE_TARGET_AVX2 inline void HalfWindows(__m256i at, __m256i after, __m256i& filled,
                                             __m256i& block) {
  const __m256i n1 = Right<1>(at, after), n2 = Right<2>(at, after), n3 = Right<3>(at, after);
  filled = _mm256_or_si256(_mm256_or_si256(at, n1), _mm256_or_si256(n2, n3));
  block = _mm256_andnot_si256(_mm256_or_si256(at, n3), _mm256_and_si256(n1, n2));
}

QUORVANE_TARGET_AVX2 inline TWindows Windows(const TRow& r) {
  TWindows w;
  HalfWindows(r.at.low, r.after.low, w.filled.low, w.block.low);
  HalfWindows(r.at.high, r.after.high, w.filled.high, w.block.high);
  return w;
}

// The next generation from the sums of the row and of the rows above and below.
QUORVANE_TARGET_AVX2 inline __m256i HalfRule(const THalfSum& up, const THalfSum& at,
                                             const THalfSum& down, __m256i alive) {
  // Nine-cell sum = s0 + 2 * (up.high + at.high + down.high + carry).
  const __m256i pair = _mm256_xor_si256(up.low, at.low);
  const __m256i s0 = _mm256_xor_si256(pair, down.low);
  const __m256i carry =
      _mm256_or_si256(_mm256_and_si256(up.low, at.low), _mm256_and_si256(down.low, pair));
  // up.high + at.high = p + 2q and down.high + carry = r + 2v.
  const __m256i p = _mm256_xor_si256(up.high, at.high);
  const __m256i q = _mm256_and_si256(up.high, at.high);
  const __m256i r = _mm256_xor_si256(down.high, carry);
  const __m256i v = _mm256_and_si256(down.high, carry);
  const __m256i twosAreOne = _mm256_andnot_si256(_mm256_or_si256(q, v), _mm256_xor_si256(p, r));
  const __m256i twosAreTwo = _mm256_or_si256(
      _mm256_andnot_si256(_mm256_or_si256(p, r), _mm256_xor_si256(q, v)), _mm256_and_si256(p, r));
  // A sum of 3, or of 4 with the cell alive.
  return _mm256_or_si256(_mm256_and_si256(s0, twosAreOne),
                         _mm256_andnot_si256(s0, _mm256_and_si256(alive, twosAreTwo)));
}

QUORVANE_TARGET_AVX2 inline TVectors Rule(const TRowSum& up, const TRowSum& at, const TRowSum& down,
                                          TVectors alive) {
  return {HalfRule(up.half[0], at.half[0], down.half[0], alive.low),
          HalfRule(up.half[1], at.half[1], down.half[1], alive.high)};
}

using TBits = bit_rows::TBits<TBitRow, TRowSum, TWindows>;

// --- Block removal ------------------------------------------------------------------------------

// Test A (rows y .. y + 3) and, into `testB`, test B (rows y .. y + 2), for the windows from every
// interior column of row y.
QUORVANE_TARGET_AVX2 inline __m256i HalfMatches(__m256i corners, __m256i filled0, __m256i block0,
                                                __m256i block1, __m256i filled2, __m256i block2,
                                                __m256i filled3, __m256i& testB) {
  testB = _mm256_and_si256(_mm256_andnot_si256(filled2, _mm256_and_si256(block0, block1)), corners);
  return _mm256_and_si256(
      _mm256_andnot_si256(_mm256_or_si256(filled0, filled3), _mm256_and_si256(block1, block2)),
      corners);
}

// --- Between images and bits ----------------------------------------------------------------

constexpr chunk::TRegionMasks kMasks[3] = {chunk::MakeRegionMasks(0, kLeft, kRight, kFieldWidth),
                                           chunk::MakeRegionMasks(1, kLeft, kRight, kFieldWidth),
                                           chunk::MakeRegionMasks(2, kLeft, kRight, kFieldWidth)};

// Cells x .. x + 31 of a row (x a multiple of 8).
std::uint32_t Bits32(const TBitRow& row, int x) {
  std::uint32_t bits;
  std::memcpy(&bits, reinterpret_cast<const std::uint8_t*>(row.words) + x / 8, sizeof bits);
  return bits;
}

struct TConstants {
  __m256i gather[3], spread[3];
  chunk::TMasks first, middle, last;
};

QUORVANE_TARGET_AVX2 TConstants LoadConstants(int channel) {
  TConstants k;
  for (int v = 0; v < 3; ++v) {
    k.gather[v] = chunk::Load(chunk::kControls[channel].gather[v]);
    k.spread[v] = chunk::Load(chunk::kControls[channel].spread[v]);
  }
  k.first = chunk::LoadMasks(kMasks[channel].first);
  k.middle = chunk::LoadMasks(kMasks[channel].middle);
  k.last = chunk::LoadMasks(kMasks[channel].last);
  return k;
}

// Gathers the chunk at `bytes` into 32 bits at `to`, and notes in `stray` any cell that is
// neither 0 nor 200.
QUORVANE_TARGET_AVX2 inline void ReadChunk(const std::uint8_t* bytes, const TConstants& k,
                                           std::uint8_t* to, __m256i& stray) {
  const __m256i cells = chunk::Gather(bytes, k.gather);
  const __m256i alive = _mm256_set1_epi8(static_cast<char>(kAlive));
  stray = _mm256_or_si256(stray, _mm256_min_epu8(cells, _mm256_xor_si256(cells, alive)));
  // 200 has its top bit set, 0 has not.
  const auto live = static_cast<std::uint32_t>(_mm256_movemask_epi8(cells));
  std::memcpy(to, &live, sizeof live);
}

// Gathers LifeBitmap's rows into bits. False if a cell holds something other than 0 or 200.
QUORVANE_TARGET_AVX2 bool ReadRows(TCellField& field, const TConstants& k, TBits& bits) {
  __m256i stray = _mm256_setzero_si256();
  for (int y = kFirstRow; y <= kLastRow; ++y) {
    const std::uint8_t* from = field.LifeRows[y];
    auto* to = reinterpret_cast<std::uint8_t*>(bits.Row(y).words);
    for (int i = 0; i < kWholeChunks; ++i) ReadChunk(from + 96 * i, k, to + 4 * i, stray);
    ReadChunk(from + 3 * kLastStart, k, to + kLastStart / 8, stray);
    std::memset(to + 400 / 8, 0, sizeof(TBitRow) - 400 / 8);  // cells 400 to 511
  }
  return _mm256_testz_si256(stray, stray) != 0;
}

// Writes a chunk of a row's next generation into ScreenBitmap's row, and into LifeBitmap's row if
// `changed` has a cell.
QUORVANE_TARGET_AVX2 inline void WriteChunk(std::uint8_t* screen, std::uint8_t* life,
                                            std::uint32_t next, std::uint32_t changed,
                                            const TConstants& k, const chunk::TMasks& keep) {
  const chunk::TSpread cells =
      next == 0 ? chunk::TSpread::Zero() : chunk::Spread(chunk::Expand(next, kAlive), k.spread);
  chunk::Blend(screen, screen, cells, keep);
  if (changed != 0) chunk::Blend(life, life, cells, keep);
}

// Writes row y's next generation into the interior of ScreenBitmap, and into LifeBitmap's where
// `changed` says so.
QUORVANE_TARGET_AVX2 void WriteRow(TCellField& field, const TConstants& k, const TBitRow& next,
                                   const TBitRow& changed, int y) {
  std::uint8_t* screen = field.ScreenRows[y];
  std::uint8_t* life = field.LifeRows[y];
  WriteChunk(screen, life, Bits32(next, 0), Bits32(changed, 0), k, k.first);
  for (int i = 1; i < kWholeChunks; ++i) {
    WriteChunk(screen + 96 * i, life + 96 * i, Bits32(next, 32 * i), Bits32(changed, 32 * i), k,
               k.middle);
  }
  const int x = kLastStart;
  WriteChunk(screen + 3 * x, life + 3 * x, Bits32(next, x), Bits32(changed, x), k, k.last);
}

// The interior's cells whose next generation differs from the present one.
QUORVANE_TARGET_AVX2 inline TVectors Changed(TVectors present, TVectors next) {
  const TVectors interior = Load(kInterior);
  return {_mm256_and_si256(_mm256_xor_si256(present.low, next.low), interior.low),
          _mm256_and_si256(_mm256_xor_si256(present.high, next.high), interior.high)};
}

// The inner loops on AVX2 vectors, for bit_rows::StepRows.
struct TAvx2Rows {
  TCellField& field;
  const TConstants& k;
  bool copyBack;

  QUORVANE_TARGET_AVX2 static void UpdateSum(TBits& bits, int y) {
    bits.SumOf(y) = Sum(Neighbours(Load(bits.Row(y))));
  }
  QUORVANE_TARGET_AVX2 static void UpdateWindows(TBits& bits, int y) {
    bits.WindowsOf(y) = Windows(Neighbours(Load(bits.Row(y))));
  }

  QUORVANE_TARGET_AVX2 bool RemoveBlocks(TBits& bits, int y) const {
    const TWindows &w0 = bits.WindowsOf(y), &w1 = bits.WindowsOf(y + 1),
                   &w2 = bits.WindowsOf(y + 2), &w3 = bits.WindowsOf(y + 3);
    const TVectors corners = Load(kInterior);
    TVectors testA, testB;
    testA.low = HalfMatches(corners.low, w0.filled.low, w0.block.low, w1.block.low, w2.filled.low,
                            w2.block.low, w3.filled.low, testB.low);
    testA.high = HalfMatches(corners.high, w0.filled.high, w0.block.high, w1.block.high,
                             w2.filled.high, w2.block.high, w3.filled.high, testB.high);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(testA.low, testA.high),
                                        _mm256_or_si256(testB.low, testB.high));
    if (_mm256_testz_si256(any, any)) return false;
    TBitRow foundA, foundB;
    Store(foundA, testA);
    Store(foundB, testB);
    bit_rows::RemoveFound(field, bits, foundA, foundB, y);
    return true;
  }

  QUORVANE_TARGET_AVX2 void WriteNext(TBits& bits, int y) const {
    const TVectors present = Load(bits.Row(y));
    const TVectors next = Rule(bits.SumOf(y - 1), bits.SumOf(y), bits.SumOf(y + 1), present);
    TBitRow nextRow, changedRow;
    Store(nextRow, next);
    const __m256i zero = _mm256_setzero_si256();
    Store(changedRow, copyBack ? Changed(present, next) : TVectors{zero, zero});
    WriteRow(field, k, nextRow, changedRow, y);
  }
};

QUORVANE_TARGET_AVX2 bool Step(TCellField& field, bool copyBack) {
  const TConstants k = LoadConstants(field.CellChannel);
  TBits bits;
  if (!ReadRows(field, k, bits)) return false;
  TAvx2Rows rows{field, k, copyBack};
  bit_rows::StepRows(rows, bits);
  return true;
}

}  // namespace

bool StepCellsAvx2(TCellField& field, bool copyBack) {
  return Step(field, copyBack);
}

}  // namespace field

#endif
