// Generation step, bit-parallel kernel with AVX2.
//
// Storage: LifeBitmap rows 4 to 298 (all that the step reads) are first gathered into bit rows:
// bit x % 64 of word x / 64 is cell x, eight words to a row, cells 400 to 511 always 0. The bit
// rows hold the present generation and take the block removals as the scan goes; LifeBitmap is
// not read again. Each row's next generation is computed in bits and written at once into
// ScreenBitmap's row, and with the copy back into LifeBitmap's row too; a removal clears its cells
// in LifeBitmap when it is found, as the plain scan does.
//
// Why a whole row at a time gives what the cell-by-cell scan gives: a removal found at (x, y)
// clears columns x + 1 and x + 2 of rows y to y + 2, and the rule at (x', y) reads columns up to
// x' + 1 only; so the rule sees every removal of its own row that precedes it and none that
// follows, and a row's rule can run once all of its removals are done. Within a row the tests do
// not disturb one another: the cells a removal clears are cells that every window overlapping them
// at x + 1 or x + 2 needs dead, or needs alive where its own window had them dead, so no later
// window's outcome changes; and tests A and B cannot both match at one x. All tests of a row
// therefore see the row's starting state. Removals only kill, so a window can match only where
// rows y and y + 1, or y + 1 and y + 2, both hold a live pair at x + 1, x + 2: only then are the
// windows tested, word by word.
//
// The rule counts the nine cells around each cell with bitwise adders, four words per AVX2 vector:
// per row, each cell plus its two horizontal neighbours as a two-bit sum; then the three rows'
// sums added. A cell lives on with a nine-cell sum of 3, or of 4 when alive itself. With cells of
// 0 and 200 only, this is the rule's table exactly; a field with any other value in the rows read
// is left to the plain kernel.
#include <array>
#include <cstring>

#include "field/cell_chunk_avx2.h"
#include "field/step_kernels.h"

#if !QUORVANE_AVX2_KERNELS

namespace field {
bool StepCellsAvx2(TCellField&, bool) {
  return false;
}
}  // namespace field

#else

namespace field {
namespace {

constexpr int kTop = 5;  // rows of the interior
constexpr int kBottom = 295;
constexpr int kLeft = 5;  // columns of the interior, and the window corners the tests visit
constexpr int kRight = 394;
constexpr int kFirstRow = kTop - 1;  // rows that are read
constexpr int kLastRow = kBottom + 3;
constexpr int kRows = kLastRow - kFirstRow + 1;

constexpr int kWords = 8;
struct alignas(32) TBitRow {
  std::uint64_t words[kWords];
};

constexpr std::uint64_t BitOf(int x) {
  return std::uint64_t{1} << (x % 64);
}

// The cells that may be the left column of a test window.
constexpr TBitRow MakeCorners() {
  TBitRow m{};
  for (int x = kLeft; x <= kRight; ++x) m.words[x / 64] |= BitOf(x);
  return m;
}
constexpr TBitRow kCorners = MakeCorners();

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

// Cell x + k (k > 0), or x - 1, of each cell x, as bit x.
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

// Live pairs at x + 1, x + 2: every window a test can match has one in two adjacent rows.
QUORVANE_TARGET_AVX2 inline TVectors Pairs(const TRow& r) {
  return {_mm256_and_si256(Right<1>(r.at.low, r.after.low), Right<2>(r.at.low, r.after.low)),
          _mm256_and_si256(Right<1>(r.at.high, r.after.high), Right<2>(r.at.high, r.after.high))};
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

// --- Block removal ------------------------------------------------------------------------------

// Cell x + k of each cell x of word w, as bit x (k = 1 .. 3).
inline std::uint64_t Next(const TBitRow& a, int w, int k) {
  const std::uint64_t after = w + 1 < kWords ? a.words[w + 1] : 0;
  return a.words[w] >> k | after << (64 - k);
}

// --- The kernel's state -------------------------------------------------------------------------

struct TBits {
  TBitRow rows[kRows];
  TRowSum sums[3];   // of rows y - 1, y, y + 1, by row number mod 3
  TBitRow pairs[3];  // of rows y, y + 1, y + 2, likewise

  TBitRow& Row(int y) { return rows[y - kFirstRow]; }
  TRowSum& SumOf(int y) { return sums[y % 3]; }
  TBitRow& PairsOf(int y) { return pairs[y % 3]; }
};

QUORVANE_TARGET_AVX2 inline void UpdateSum(TBits& bits, int y) {
  bits.SumOf(y) = Sum(Neighbours(Load(bits.Row(y))));
}

QUORVANE_TARGET_AVX2 inline void UpdatePairs(TBits& bits, int y) {
  Store(bits.PairsOf(y), Pairs(Neighbours(Load(bits.Row(y)))));
}

void ClearCell(TCellField& field, TBits& bits, int x, int y) {
  bits.Row(y).words[x / 64] &= ~BitOf(x);
  field.LifeRows[y][x * kBytesPerPixel + field.CellChannel] = kDead;
}

void ClearBlock(TCellField& field, TBits& bits, int x, int y) {
  for (int dy = 0; dy < 2; ++dy) {
    ClearCell(field, bits, x + 1, y + dy);
    ClearCell(field, bits, x + 2, y + dy);
  }
}

// Whether any window corner of row y has the live pairs that a match needs.
QUORVANE_TARGET_AVX2 inline bool MayHaveBlocks(TBits& bits, int y) {
  const TVectors p0 = Load(bits.PairsOf(y)), p1 = Load(bits.PairsOf(y + 1)),
                 p2 = Load(bits.PairsOf(y + 2)), corners = Load(kCorners);
  const __m256i low =
      _mm256_and_si256(_mm256_and_si256(p1.low, _mm256_or_si256(p0.low, p2.low)), corners.low);
  const __m256i high =
      _mm256_and_si256(_mm256_and_si256(p1.high, _mm256_or_si256(p0.high, p2.high)), corners.high);
  const __m256i any = _mm256_or_si256(low, high);
  return _mm256_testz_si256(any, any) == 0;
}

// Block tests A and B at every window corner of row y. Returns whether a block was removed.
bool RemoveBlocks(TCellField& field, TBits& bits, int y) {
  std::uint64_t testA[kWords] = {};
  std::uint64_t testB[kWords] = {};
  bool any = false;
  for (int w = 0; w < kWords; ++w) {
    const std::uint64_t pairs1 = bits.PairsOf(y + 1).words[w];
    const std::uint64_t candidates =
        pairs1 & (bits.PairsOf(y).words[w] | bits.PairsOf(y + 2).words[w]) & kCorners.words[w];
    if (candidates == 0) continue;
    // "0 0 0 0" and "0 L L 0" over columns x .. x + 3 of rows y .. y + 3, as bit x.
    std::uint64_t empty[4], block[4];
    for (int r = 0; r < 4; ++r) {
      const TBitRow& a = bits.Row(y + r);
      const std::uint64_t n1 = Next(a, w, 1), n2 = Next(a, w, 2), n3 = Next(a, w, 3);
      empty[r] = ~(a.words[w] | n1 | n2 | n3);
      block[r] = ~a.words[w] & n1 & n2 & ~n3;
    }
    testA[w] = empty[0] & block[1] & block[2] & empty[3] & candidates;
    testB[w] = block[0] & block[1] & empty[2] & candidates;
    any |= (testA[w] | testB[w]) != 0;
  }
  if (!any) return false;
  for (int w = 0; w < kWords; ++w) {
    for (std::uint64_t m = testA[w]; m != 0; m &= m - 1) {
      ClearBlock(field, bits, 64 * w + __builtin_ctzll(m), y + 1);
    }
    for (std::uint64_t m = testB[w]; m != 0; m &= m - 1) {
      ClearBlock(field, bits, 64 * w + __builtin_ctzll(m), y);
    }
  }
  return true;
}

// --- Between images and bits ----------------------------------------------------------------

constexpr chunk::TRegionMasks kMasks[3] = {chunk::MakeRegionMasks(0, kLeft, kRight),
                                           chunk::MakeRegionMasks(1, kLeft, kRight),
                                           chunk::MakeRegionMasks(2, kLeft, kRight)};

std::uint32_t ChunkBits(const TBitRow& row, int x) {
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

// Gathers the chunk of `row` from column x into bits at `to`, and notes in `stray` any cell that
// is neither 0 nor 200.
QUORVANE_TARGET_AVX2 inline void ReadChunk(const std::uint8_t* row, int x, const TConstants& k,
                                           std::uint8_t* to, __m256i& stray) {
  const __m256i cells = chunk::Gather(row + 3 * x, k.gather);
  const __m256i alive = _mm256_set1_epi8(static_cast<char>(kAlive));
  stray = _mm256_max_epu8(stray, _mm256_min_epu8(cells, _mm256_xor_si256(cells, alive)));
  // 200 has its top bit set, 0 has not.
  const auto live = static_cast<std::uint32_t>(_mm256_movemask_epi8(cells));
  std::memcpy(to + x / 8, &live, sizeof live);
}

// Gathers LifeBitmap's rows into bits. False if a cell holds something other than 0 or 200.
QUORVANE_TARGET_AVX2 bool ReadRows(TCellField& field, const TConstants& k, TBits& bits) {
  __m256i stray = _mm256_setzero_si256();
  for (int y = kFirstRow; y <= kLastRow; ++y) {
    const std::uint8_t* from = field.LifeRows[y];
    auto* to = reinterpret_cast<std::uint8_t*>(bits.Row(y).words);
    for (int x = 0; x < chunk::kLastStart; x += chunk::kCells) ReadChunk(from, x, k, to, stray);
    ReadChunk(from, chunk::kLastStart, k, to, stray);
    std::memset(to + 50, 0, sizeof(TBitRow) - 50);  // cells 400 to 511
  }
  return _mm256_testz_si256(stray, stray) != 0;
}

// 32 cells of 0 or 200 from 32 bits.
QUORVANE_TARGET_AVX2 inline __m256i Expand(std::uint32_t bits) {
  const __m256i byteOfBit = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                             2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i bitInByte = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
  const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), byteOfBit);
  const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bitInByte), bitInByte);
  return _mm256_and_si256(set, _mm256_set1_epi8(static_cast<char>(kAlive)));
}

// Writes the chunk from column x of a row's next generation into ScreenBitmap's row, and into
// LifeBitmap's row where `changed` (with the copy back) has a cell of `region`.
QUORVANE_TARGET_AVX2 inline void WriteChunk(std::uint8_t* screen, std::uint8_t* life, int x,
                                            const TBitRow& next, std::uint32_t changed,
                                            const TConstants& k, const chunk::TMasks& mask) {
  const std::uint32_t bits = ChunkBits(next, x);
  const chunk::TSpread cells =
      bits == 0 ? chunk::TSpread::Zero() : chunk::Spread(Expand(bits), k.spread);
  chunk::Blend(screen + 3 * x, screen + 3 * x, cells, mask);
  if (changed != 0) chunk::Blend(life + 3 * x, life + 3 * x, cells, mask);
}

// Writes row y's next generation into the interior of ScreenBitmap, and with the copy back into
// LifeBitmap's where it differs from what LifeBitmap holds now (the present row, after removals).
QUORVANE_TARGET_AVX2 void WriteRow(TCellField& field, const TConstants& k, const TBitRow& present,
                                   const TBitRow& next, int y, bool copyBack) {
  std::uint8_t* screen = field.ScreenRows[y];
  std::uint8_t* life = field.LifeRows[y];
  auto changed = [&](int x, std::uint32_t region) {
    return copyBack ? (ChunkBits(next, x) ^ ChunkBits(present, x)) & region : 0;
  };
  const std::uint32_t firstRegion = ~std::uint32_t{0} << kLeft;
  const std::uint32_t lastRegion = ~std::uint32_t{0} >> (31 - (kRight - chunk::kLastStart));
  WriteChunk(screen, life, 0, next, changed(0, firstRegion), k, k.first);
  for (int x = chunk::kCells; x < chunk::kLastStart; x += chunk::kCells) {
    WriteChunk(screen, life, x, next, changed(x, ~std::uint32_t{0}), k, k.middle);
  }
  WriteChunk(screen, life, chunk::kLastStart, next, changed(chunk::kLastStart, lastRegion), k,
             k.last);
}

QUORVANE_TARGET_AVX2 bool Step(TCellField& field, bool copyBack) {
  const TConstants k = LoadConstants(field.CellChannel);
  TBits bits;
  if (!ReadRows(field, k, bits)) return false;

  UpdateSum(bits, kTop - 1);
  UpdateSum(bits, kTop);
  UpdatePairs(bits, kTop);
  UpdatePairs(bits, kTop + 1);
  for (int y = kTop; y <= kBottom; ++y) {
    UpdatePairs(bits, y + 2);
    if (MayHaveBlocks(bits, y) && RemoveBlocks(field, bits, y)) {
      // Rows y to y + 2 may have lost cells.
      UpdateSum(bits, y);
      UpdatePairs(bits, y + 1);
      UpdatePairs(bits, y + 2);
    }
    UpdateSum(bits, y + 1);
    TBitRow next;
    Store(next, Rule(bits.SumOf(y - 1), bits.SumOf(y), bits.SumOf(y + 1), Load(bits.Row(y))));
    WriteRow(field, k, bits.Row(y), next, y, copyBack);
  }
  return true;
}

}  // namespace

bool StepCellsAvx2(TCellField& field, bool copyBack) {
  if (!platform::HasAvx2() || field.CellChannel < 0 || field.CellChannel > 2) return false;
  return Step(field, copyBack);
}

}  // namespace field

#endif
