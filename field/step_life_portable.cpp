// Generation step, bit-parallel kernel in standard C++: the AVX2 kernel's work on 64-bit words,
// with the shared scaffolding of field/bit_row_step.h. How it stores cells and why it is exact:
// docs/kernels.md.
#include <array>
#include <bit>
#include <cstring>

#include "field/bit_row_step.h"
#include "field/field_geometry.h"
#include "field/kernels.h"

namespace field {
namespace {

constexpr int kWords = (kFieldWidth + 63) / 64;
using TBitRow = std::array<std::uint64_t, kWords>;

constexpr TBitRow kInterior = bit_rows::MakeInterior<TBitRow>();

// --- Neighbours within a row ------------------------------------------------------------------

// Cell x + k of each cell x, as bit x (k = 1 .. 3); cell x - 1.
template <int k>
constexpr std::uint64_t Right(const TBitRow& r, int w) {
  return (r[w] >> k) | (w + 1 < kWords ? r[w + 1] << (64 - k) : 0);
}
constexpr std::uint64_t Left(const TBitRow& r, int w) {
  return (r[w] << 1) | (w > 0 ? r[w - 1] >> 63 : 0);
}

// Each cell plus its two horizontal neighbours, as a two-bit sum.
struct TRowSum {
  TBitRow low, high;
};

void Sum(const TBitRow& r, TRowSum& sum) {
  for (int w = 0; w < kWords; ++w) {
    const std::uint64_t left = Left(r, w), right = Right<1>(r, w);
    const std::uint64_t pair = left ^ r[w];
    sum.low[w] = pair ^ right;
    sum.high[w] = (left & r[w]) | (right & pair);
  }
}

// For each cell x as the left column of a test window: whether columns x .. x + 3 hold any live
// cell, and whether they read 0 L L 0.
struct TWindows {
  TBitRow filled, block;
};

void Windows(const TBitRow& r, TWindows& windows) {
  for (int w = 0; w < kWords; ++w) {
    const std::uint64_t n1 = Right<1>(r, w), n2 = Right<2>(r, w), n3 = Right<3>(r, w);
    windows.filled[w] = r[w] | n1 | n2 | n3;
    windows.block[w] = n1 & n2 & ~(r[w] | n3);
  }
}

// The next generation of one word from the sums of the row and of the rows above and below.
constexpr std::uint64_t Rule(std::uint64_t upLow, std::uint64_t upHigh, std::uint64_t atLow,
                             std::uint64_t atHigh, std::uint64_t downLow, std::uint64_t downHigh,
                             std::uint64_t alive) {
  // Nine-cell sum = s0 + 2 * (upHigh + atHigh + downHigh + carry).
  const std::uint64_t pair = upLow ^ atLow;
  const std::uint64_t s0 = pair ^ downLow;
  const std::uint64_t carry = (upLow & atLow) | (downLow & pair);
  // upHigh + atHigh = p + 2q and downHigh + carry = r + 2v.
  const std::uint64_t p = upHigh ^ atHigh, q = upHigh & atHigh;
  const std::uint64_t r = downHigh ^ carry, v = downHigh & carry;
  const std::uint64_t twosAreOne = (p ^ r) & ~(q | v);
  const std::uint64_t twosAreTwo = ((q ^ v) & ~(p | r)) | (p & r);
  // A sum of 3, or of 4 with the cell alive.
  return (s0 & twosAreOne) | (~s0 & alive & twosAreTwo);
}

using TBits = bit_rows::TBits<TBitRow, TRowSum, TWindows>;

// --- Between images and bits ----------------------------------------------------------------

// The block tables below give byte b of a word the bits 8b .. 8b + 7, as on every target built.
static_assert(std::endian::native == std::endian::little);

// A block is sixteen pixels, 48 bytes, seen as three planes of 16 bytes. Cell i of a block is
// byte 3i + CellChannel; as 3 and 16 have no common factor, the sixteen cell bytes fall on sixteen
// different bytes of a plane, byte (3i + CellChannel) % 16. So the three planes, each masked to
// its cell bytes and all three ORed, hold the block's sixteen cells in one plane of 16 bytes.
constexpr int kBlockCells = 16;
constexpr int kPlanes = 3;
constexpr int kBlockBytes = kBlockCells * kBytesPerPixel;
constexpr int kBlocks = kFieldWidth / kBlockCells;
constexpr int kRowBytes = kFieldWidth * kBytesPerPixel;
static_assert(kFieldWidth % kBlockCells == 0 && kBlockBytes == kPlanes * kBlockCells);
static_assert(kWords * 64 >= kFieldWidth && 64 % kBlockCells == 0);
// A live cell has its top bit set, and only 0 and 200 take the fast path.
static_assert(kAlive >= 0x80 && kDead < 0x80);

constexpr int PositionOfCell(int channel, int cell) {
  return (kBytesPerPixel * cell + channel) % kBlockCells;
}
constexpr int PlaneOfCell(int channel, int cell) {
  return (kBytesPerPixel * cell + channel) / kBlockCells;
}
constexpr bool CellsFallApart() {
  for (int channel = 0; channel < kBytesPerPixel; ++channel) {
    unsigned positions = 0;
    for (int cell = 0; cell < kBlockCells; ++cell) positions |= 1u << PositionOfCell(channel, cell);
    if (positions != 0xFFFF) return false;
  }
  return true;
}
static_assert(CellsFallApart());

// The top bits of eight bytes, bit i from byte i, by one multiplication: each top bit lands in
// its own bit of the top byte, and no two partial products meet.
constexpr std::uint64_t kTopBits = 0x8080808080808080u;
constexpr std::uint64_t kGatherTopBits = 0x0002040810204081u;
constexpr unsigned TopBitsOf(std::uint64_t topBits) {
  return static_cast<unsigned>((topBits * kGatherTopBits) >> 56);
}
constexpr bool TopBitsAreExact() {
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::uint64_t bytes = 0;
    for (int i = 0; i < 8; ++i)
      bytes |= std::uint64_t{(bits >> i & 1) != 0 ? 0x80u : 0u} << (8 * i);
    if (TopBitsOf(bytes) != bits) return false;
  }
  return true;
}
static_assert(TopBitsAreExact());

// Eight bytes of 0 or 200 from their top bits, bit i for byte i.
struct TTopsToCells {
  std::uint64_t of[256];
  constexpr std::uint64_t operator[](unsigned tops) const { return of[tops]; }
};
constexpr TTopsToCells MakeTopsToCells() {
  TTopsToCells table{};
  for (unsigned tops = 0; tops < 256; ++tops) {
    for (int i = 0; i < 8; ++i) {
      if ((tops >> i & 1) != 0) table.of[tops] |= std::uint64_t{kAlive} << (8 * i);
    }
  }
  return table;
}
constexpr TTopsToCells kTopsToCells = MakeTopsToCells();

using TPlane = std::array<std::uint8_t, kBlockCells>;

// For one channel: the masks that take a block's cells into one plane; for each half of a plane,
// the cells that the top bits of its eight bytes stand for; the plane of each pattern of eight
// cells, low and high (200 on the live cells' bytes); and for a row, the bytes that a write sets
// (its interior cells').
struct TBlockCodec {
  TPlane cells[kPlanes];
  std::uint16_t cellsOfHalf[2][256];
  TPlane alive[2][256];
  std::uint8_t set[kRowBytes];
};
constexpr TBlockCodec MakeBlockCodec(int channel) {
  TBlockCodec codec{};
  for (int cell = 0; cell < kBlockCells; ++cell) {
    codec.cells[PlaneOfCell(channel, cell)][PositionOfCell(channel, cell)] = 0xFF;
  }
  for (int half = 0; half < 2; ++half) {
    for (unsigned bits = 0; bits < 256; ++bits) {
      unsigned cells = 0;
      for (int cell = 0; cell < kBlockCells; ++cell) {
        const int position = PositionOfCell(channel, cell);
        if (position / 8 == half && (bits >> (position % 8) & 1) != 0) cells |= 1u << cell;
      }
      codec.cellsOfHalf[half][bits] = static_cast<std::uint16_t>(cells);
    }
    for (unsigned bits = 0; bits < 256; ++bits) {
      for (int i = 0; i < 8; ++i) {
        if ((bits >> i & 1) != 0)
          codec.alive[half][bits][PositionOfCell(channel, 8 * half + i)] = kAlive;
      }
    }
  }
  for (int x = 0; x < kFieldWidth; ++x) {
    const bool interior = x >= kInteriorLeft && x <= kInteriorRight;
    for (int b = 0; b < kBytesPerPixel; ++b) {
      codec.set[kBytesPerPixel * x + b] = interior && b == channel ? 0xFF : 0x00;
    }
  }
  return codec;
}
constexpr TBlockCodec kBlockCodecs[3] = {MakeBlockCodec(0), MakeBlockCodec(1), MakeBlockCodec(2)};

inline std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Gathers LifeBitmap's row into bits; `stray` is set where a cell is neither 0 nor 200.
void ReadRow(const std::uint8_t* from, const TBlockCodec& codec, TBitRow& to,
             std::uint64_t& stray) {
  // Each block's cells in one plane, in loops that compilers vectorise.
  std::uint8_t planes[kBlocks][kBlockCells];
  for (int b = 0; b < kBlocks; ++b) {
    const std::uint8_t* block = from + kBlockBytes * b;
    for (int j = 0; j < kBlockCells; ++j) {
      planes[b][j] = static_cast<std::uint8_t>((block[j] & codec.cells[0][j]) |
                                               (block[kBlockCells + j] & codec.cells[1][j]) |
                                               (block[2 * kBlockCells + j] & codec.cells[2][j]));
    }
  }
  std::uint64_t wrong = 0;
  std::uint16_t bits[kWords * 4] = {};
  // Two blocks a turn, for the same reason as in CopyCells below.
#pragma GCC unroll 2
  for (int b = 0; b < kBlocks; ++b) {
    const std::uint64_t low = LoadWord(planes[b]), high = LoadWord(planes[b] + 8);
    const unsigned lowTops = TopBitsOf(low & kTopBits), highTops = TopBitsOf(high & kTopBits);
    // Each cell against what its top bit says it is: 200 or 0.
    wrong |= (low ^ kTopsToCells[lowTops]) | (high ^ kTopsToCells[highTops]);
    bits[b] =
        static_cast<std::uint16_t>(codec.cellsOfHalf[0][lowTops] | codec.cellsOfHalf[1][highTops]);
  }
  stray |= wrong;
  std::memcpy(to.data(), bits, sizeof bits);
}

// Bit b set where block b of `row` has a bit set.
std::uint32_t BlocksWithBits(const TBitRow& row) {
  static_assert(kBlocks <= 32 && 64 / kBlockCells == 4);
  std::uint32_t blocks = 0;
  for (int w = 0; w < kWords; ++w) {
    // Each 16-bit block of the word folded into its top bit, and the four top bits together by
    // one multiplication.
    std::uint64_t folded = row[w] | (row[w] << 8);
    folded |= folded << 4;
    folded |= folded << 2;
    folded |= folded << 1;
    const std::uint64_t tops = folded & 0x8000800080008000u;
    blocks |= static_cast<std::uint32_t>((tops * 0x0000200040008001u) >> 60) << (4 * w);
  }
  return blocks;
}

// Flips the cells of LifeBitmap's row `row` (or of a copy of it) that the bits `changes` mark:
// as they hold 0 or 200, each becomes the other. Most cells keep their value from one generation
// to the next, so only the blocks with a change are visited.
void FlipCells(std::uint8_t* row, const TBlockCodec& codec, const TBitRow& changes) {
  std::uint16_t bits[kWords * 4];
  std::memcpy(bits, changes.data(), sizeof bits);
  for (std::uint32_t blocks = BlocksWithBits(changes); blocks != 0; blocks &= blocks - 1) {
    const int b = std::countr_zero(blocks);
    const TPlane& low = codec.alive[0][bits[b] & 0xFF];
    const TPlane& high = codec.alive[1][bits[b] >> 8];
    std::uint8_t flips[kBlockBytes];
    for (int p = 0; p < kPlanes; ++p) {
      for (int j = 0; j < kBlockCells; ++j) {
        flips[kBlockCells * p + j] =
            static_cast<std::uint8_t>((low[j] | high[j]) & codec.cells[p][j]);
      }
    }
    std::uint8_t* block = row + kBlockBytes * b;
    for (int i = 0; i < kBlockBytes; ++i) block[i] ^= flips[i];
  }
}

// ScreenBitmap's row takes the interior cells of `from`, the row with the next generation. Every
// cell of the blocks between the first and the last is an interior one, so the same three plane
// masks serve them all.
void CopyCells(const std::uint8_t* from, std::uint8_t* to, const TBlockCodec& codec) {
  static_assert(kBlockCells > kInteriorLeft && kFieldWidth - kBlockCells <= kInteriorRight);
  for (int i = 0; i < kBlockBytes; ++i) {
    to[i] = static_cast<std::uint8_t>(to[i] ^ ((to[i] ^ from[i]) & codec.set[i]));
  }
  // The masks taken apart from `to`, which they might otherwise overlap for all the compiler
  // knows.
  TPlane cells[kPlanes];
  std::memcpy(cells, codec.cells, sizeof cells);
  // Two blocks a turn: the loop's own counting is a sizeable share of so short a body, and the
  // two blocks' work overlaps.
#pragma GCC unroll 2
  for (int b = 1; b < kBlocks - 1; ++b) {
    for (int p = 0; p < kPlanes; ++p) {
      for (int j = 0; j < kBlockCells; ++j) {
        const int i = kBlockBytes * b + kBlockCells * p + j;
        to[i] = static_cast<std::uint8_t>(to[i] ^ ((to[i] ^ from[i]) & cells[p][j]));
      }
    }
  }
  for (int i = kRowBytes - kBlockBytes; i < kRowBytes; ++i) {
    to[i] = static_cast<std::uint8_t>(to[i] ^ ((to[i] ^ from[i]) & codec.set[i]));
  }
}

// Writes row y's next generation, `next`, where the row holds `present` now: into the interior of
// ScreenBitmap, and with `copyBack` into LifeBitmap's too.
void WriteRow(TCellField& field, const TBlockCodec& codec, const TBitRow& present,
              const TBitRow& next, bool copyBack, int y) {
  TBitRow changes;
  for (int w = 0; w < kWords; ++w) changes[w] = (present[w] ^ next[w]) & kInterior[w];
  if (copyBack) {
    FlipCells(field.LifeRows[y], codec, changes);
    CopyCells(field.LifeRows[y], field.ScreenRows[y], codec);
  } else {
    std::uint8_t row[kRowBytes];
    std::memcpy(row, field.LifeRows[y], kRowBytes);
    FlipCells(row, codec, changes);
    CopyCells(row, field.ScreenRows[y], codec);
  }
}

// The inner loops on 64-bit words, for bit_rows::StepRows.
struct TPortableRows {
  TCellField& field;
  const TBlockCodec& codec;
  bool copyBack;

  static void UpdateSum(TBits& bits, int y) { Sum(bits.Row(y), bits.SumOf(y)); }
  static void UpdateWindows(TBits& bits, int y) { Windows(bits.Row(y), bits.WindowsOf(y)); }

  // Test A on rows y .. y + 3, test B on rows y .. y + 2, for the windows from every interior
  // column.
  bool RemoveBlocks(TBits& bits, int y) const {
    const TWindows &w0 = bits.WindowsOf(y), &w1 = bits.WindowsOf(y + 1),
                   &w2 = bits.WindowsOf(y + 2), &w3 = bits.WindowsOf(y + 3);
    TBitRow foundA, foundB;
    std::uint64_t any = 0;
    for (int w = 0; w < kWords; ++w) {
      foundB[w] = kInterior[w] & w0.block[w] & w1.block[w] & ~w2.filled[w];
      foundA[w] = kInterior[w] & w1.block[w] & w2.block[w] & ~(w0.filled[w] | w3.filled[w]);
      any |= foundA[w] | foundB[w];
    }
    if (any == 0) return false;
    bit_rows::RemoveFound(field, bits, foundA, foundB, y);
    return true;
  }

  void WriteNext(TBits& bits, int y) const {
    const TRowSum &up = bits.SumOf(y - 1), &at = bits.SumOf(y), &down = bits.SumOf(y + 1);
    const TBitRow& present = bits.Row(y);
    TBitRow next;
    for (int w = 0; w < kWords; ++w) {
      // Only the interior's cells are written.
      next[w] = Rule(up.low[w], up.high[w], at.low[w], at.high[w], down.low[w], down.high[w],
                     present[w]) &
                kInterior[w];
    }
    WriteRow(field, codec, present, next, copyBack, y);
  }
};

}  // namespace

bool StepCellsPortable(TCellField& field, bool copyBack) {
  const TBlockCodec& codec = kBlockCodecs[field.CellChannel];
  TBits bits;
  std::uint64_t stray = 0;
  for (int y = kStepFirstRow; y <= kStepLastRow; ++y) {
    ReadRow(field.LifeRows[y], codec, bits.Row(y), stray);
  }
  if (stray != 0) return false;
  TPortableRows rows{field, codec, copyBack};
  bit_rows::StepRows(rows, bits);
  return true;
}

}  // namespace field
