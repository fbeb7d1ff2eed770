// Generation step, bit-parallel kernel in standard C++.
//
// Storage: LifeBitmap rows 4 to 298 (all that the step reads) are first gathered into bit rows:
// bit x % 64 of word x / 64 is cell x, seven words to a row, cells 400 to 447 always 0. The bit
// rows hold the present generation and take the block removals as the scan goes; LifeBitmap is
// not read again. Each row's next generation is computed in bits and written at once into
// ScreenBitmap's row, and with the copy back into LifeBitmap's row too; a removal clears its cells
// in LifeBitmap when it is found, as the plain scan does.
//
// The work is the AVX2 kernel's (field/step_cells_avx2.cpp, whose header proves why a whole row
// at a time gives the scan's answer) on 64-bit words instead of 256-bit vectors: bitwise adders
// count each cell's nine-cell sum, and the block tests run on whole rows of window bits.
//
// Between images and bits, a group of eight pixels (24 bytes, three words) is taken at once. Cell
// i of a group is byte 3i + CellChannel; as 3 and 8 have no common factor, the eight cell bytes
// fall on eight different bytes of a word, so the three words masked to their cell bytes and ORed
// hold the whole group in one word. That word shows a cell that is neither 0 nor 200 (such a field
// is left to the plain kernel), and its eight top bits (200 has its top bit set, 0 has not) come
// together by one multiplication and go into cell order through a table. Writing goes the other
// way: a table gives each pattern of eight cells its 24 bytes, and the row's interior cell bytes
// are blended into ScreenBitmap's row (and LifeBitmap's) whole, in a loop that compilers
// vectorise. Nothing branches on the cells: a busy field would mispredict such branches often
// enough to cost more than the work they save.
#include <array>
#include <bit>
#include <cstring>

#include "field/field_geometry.h"
#include "field/kernels.h"

namespace field {
namespace {

constexpr int kFirstRow = kStepFirstRow;
constexpr int kRows = kStepLastRow - kStepFirstRow + 1;

constexpr int kWords = (kFieldWidth + 63) / 64;
using TBitRow = std::array<std::uint64_t, kWords>;

constexpr std::uint64_t BitOf(int x) {
  return std::uint64_t{1} << (x % 64);
}

// The interior's columns: the cells the rule updates, and the window corners the tests visit.
constexpr TBitRow MakeInterior() {
  TBitRow m{};
  for (int x = kInteriorLeft; x <= kInteriorRight; ++x) m[x / 64] |= BitOf(x);
  return m;
}
constexpr TBitRow kInterior = MakeInterior();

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

// --- The kernel's state -------------------------------------------------------------------------

struct TBits {
  TBitRow rows[kRows];
  TRowSum sums[3];      // of rows y - 1, y, y + 1, by row number mod 3
  TWindows windows[4];  // of rows y .. y + 3, likewise

  TBitRow& Row(int y) { return rows[y - kFirstRow]; }
  TRowSum& SumOf(int y) { return sums[y % 3]; }
  TWindows& WindowsOf(int y) { return windows[y % 4]; }
  void UpdateSum(int y) { Sum(Row(y), SumOf(y)); }
  void UpdateWindows(int y) { Windows(Row(y), WindowsOf(y)); }
};

// --- Block removal ------------------------------------------------------------------------------

void ClearCell(TCellField& field, TBits& bits, int x, int y) {
  bits.Row(y)[x / 64] &= ~BitOf(x);
  field.LifeRows[y][x * kBytesPerPixel + field.CellChannel] = kDead;
}

// Clears the block whose top-left cell is (x + 1, y).
void ClearBlock(TCellField& field, TBits& bits, int x, int y) {
  for (int dy = 0; dy < 2; ++dy) {
    ClearCell(field, bits, x + 1, y + dy);
    ClearCell(field, bits, x + 2, y + dy);
  }
}

// Runs the block tests of row y, for the windows from every interior column, and removes the
// blocks found: test A on rows y .. y + 3, test B on rows y .. y + 2. Returns whether there were
// any.
bool RemoveBlocks(TCellField& field, TBits& bits, int y) {
  const TWindows &w0 = bits.WindowsOf(y), &w1 = bits.WindowsOf(y + 1), &w2 = bits.WindowsOf(y + 2),
                 &w3 = bits.WindowsOf(y + 3);
  TBitRow foundA, foundB;
  std::uint64_t any = 0;
  for (int w = 0; w < kWords; ++w) {
    foundB[w] = kInterior[w] & w0.block[w] & w1.block[w] & ~w2.filled[w];
    foundA[w] = kInterior[w] & w1.block[w] & w2.block[w] & ~(w0.filled[w] | w3.filled[w]);
    any |= foundA[w] | foundB[w];
  }
  if (any == 0) return false;
  for (int w = 0; w < kWords; ++w) {
    for (std::uint64_t m = foundA[w]; m != 0; m &= m - 1) {
      ClearBlock(field, bits, 64 * w + std::countr_zero(m), y + 1);
    }
    for (std::uint64_t m = foundB[w]; m != 0; m &= m - 1) {
      ClearBlock(field, bits, 64 * w + std::countr_zero(m), y);
    }
  }
  return true;
}

// --- Between images and bits ----------------------------------------------------------------

// The group tables below give byte b of a word the bits 8b .. 8b + 7, as on every target built.
static_assert(std::endian::native == std::endian::little);

constexpr int kGroupCells = 8;
constexpr int kGroupWords = 3;
constexpr int kGroupBytes = kGroupCells * kBytesPerPixel;
constexpr int kGroups = kFieldWidth / kGroupCells;
constexpr int kRowBytes = kFieldWidth * kBytesPerPixel;
static_assert(kFieldWidth % kGroupCells == 0 && kGroupBytes == 8 * kGroupWords);
// A live cell has its top bit set, and 200 = 8 x 25 is (top bit >> 4) x 25 without carries.
static_assert(kAlive >= 0x80 && kAlive % 8 == 0 && kAlive / 8 < 32);

constexpr std::uint64_t kTopBits = 0x8080808080808080u;

// 0xFF on the cell bytes of the cells in `bits`, a group's three words.
using TGroupBytes = std::array<std::uint64_t, kGroupWords>;
constexpr TGroupBytes CellBytes(int channel, unsigned bits) {
  TGroupBytes words{};
  for (int cell = 0; cell < kGroupCells; ++cell) {
    if ((bits >> cell & 1) == 0) continue;
    const int byte = kBytesPerPixel * cell + channel;
    words[byte / 8] |= std::uint64_t{0xFF} << (8 * (byte % 8));
  }
  return words;
}

// Cell i of a group is byte 3i + channel of its 24; as 3 and 8 have no common factor, the cells'
// bytes fall on eight different bytes of a word, byte (3i + channel) % 8. So the three words,
// each masked to its cell bytes and all three ORed, hold the group's eight cells in one word.
constexpr int ByteOfCell(int channel, int cell) {
  return (kBytesPerPixel * cell + channel) % 8;
}
constexpr bool CellsFallApart() {
  for (int channel = 0; channel < kBytesPerPixel; ++channel) {
    unsigned bytes = 0;
    for (int cell = 0; cell < kGroupCells; ++cell) bytes |= 1u << ByteOfCell(channel, cell);
    if (bytes != 0xFF) return false;
  }
  return true;
}
static_assert(CellsFallApart());

// The top bits of eight bytes, bit i from byte i, by one multiplication: each top bit lands in
// its own bit of the top byte, and no two partial products meet.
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

// For one channel: the masks that take a group's cells into one word, the order that puts the
// word's top bits back in cell order, the bytes of each pattern of eight cells (200 on the live
// cells' bytes), and the bytes of a row that a write keeps (all but its interior cells').
struct TGroupCodec {
  TGroupBytes cells;
  std::uint8_t cellOrder[256];
  TGroupBytes alive[256];
  std::uint8_t keep[kRowBytes];
};
constexpr TGroupCodec MakeGroupCodec(int channel) {
  TGroupCodec codec{};
  codec.cells = CellBytes(channel, 0xFF);
  for (unsigned byteBits = 0; byteBits < 256; ++byteBits) {
    unsigned cellBits = 0;
    for (int cell = 0; cell < kGroupCells; ++cell) {
      cellBits |= (byteBits >> ByteOfCell(channel, cell) & 1) << cell;
    }
    codec.cellOrder[byteBits] = static_cast<std::uint8_t>(cellBits);
  }
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (int k = 0; k < kGroupWords; ++k) {
      codec.alive[bits][k] = CellBytes(channel, bits)[k] & (0x0101010101010101u * kAlive);
    }
  }
  for (int g = 0; g < kGroups; ++g) {
    unsigned interior = 0;
    for (int cell = 0; cell < kGroupCells; ++cell) {
      const int x = kGroupCells * g + cell;
      if (x >= kInteriorLeft && x <= kInteriorRight) interior |= 1u << cell;
    }
    for (int k = 0; k < kGroupWords; ++k) {
      const std::uint64_t keep = ~CellBytes(channel, interior)[k];
      for (int b = 0; b < 8; ++b) {
        codec.keep[kGroupBytes * g + 8 * k + b] = static_cast<std::uint8_t>(keep >> (8 * b));
      }
    }
  }
  return codec;
}
constexpr TGroupCodec kGroupCodecs[3] = {MakeGroupCodec(0), MakeGroupCodec(1), MakeGroupCodec(2)};

inline std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Gathers LifeBitmap's row into bits; `stray` collects the bits of any cell that is neither 0 nor
// 200.
void ReadRow(const std::uint8_t* from, const TGroupCodec& codec, TBitRow& to,
             std::uint64_t& stray) {
  std::uint8_t bits[sizeof(TBitRow)] = {};
  for (int g = 0; g < kGroups; ++g) {
    const std::uint8_t* bytes = from + kGroupBytes * g;
    const std::uint64_t cells = (LoadWord(bytes) & codec.cells[0]) |
                                (LoadWord(bytes + 8) & codec.cells[1]) |
                                (LoadWord(bytes + 16) & codec.cells[2]);
    // Each cell against what its top bit says it is: 200 or 0 (8 x 25 = 200, no carries).
    const std::uint64_t top = cells & kTopBits;
    stray |= cells ^ ((top >> 4) * (kAlive / 8));
    bits[g] = codec.cellOrder[TopBitsOf(top)];
  }
  std::memcpy(to.data(), bits, sizeof bits);
}

// A row's bytes under `keep` stay, the others become `cells`: loops that compilers vectorise, for
// one row or for two at once.
void Blend(std::uint8_t* row, const std::uint8_t* cells, const std::uint8_t* keep) {
  for (int i = 0; i < kRowBytes; ++i)
    row[i] = static_cast<std::uint8_t>((row[i] & keep[i]) | cells[i]);
}

void BlendBoth(std::uint8_t* row, std::uint8_t* other, const std::uint8_t* cells,
               const std::uint8_t* keep) {
  for (int i = 0; i < kRowBytes; ++i) {
    row[i] = static_cast<std::uint8_t>((row[i] & keep[i]) | cells[i]);
    other[i] = static_cast<std::uint8_t>((other[i] & keep[i]) | cells[i]);
  }
}

// Writes row y's next generation into the interior of ScreenBitmap, and with `copyBack` into
// LifeBitmap's too (where a cell keeps its value, writing it again changes nothing).
void WriteRow(TCellField& field, const TGroupCodec& codec, const TBitRow& next, bool copyBack,
              int y) {
  std::uint8_t nextBytes[sizeof(TBitRow)];
  std::memcpy(nextBytes, next.data(), sizeof nextBytes);
  std::uint8_t cells[kRowBytes];
  for (int g = 0; g < kGroups; ++g) {
    std::memcpy(cells + kGroupBytes * g, codec.alive[nextBytes[g]].data(), kGroupBytes);
  }
  if (copyBack) {
    BlendBoth(field.ScreenRows[y], field.LifeRows[y], cells, codec.keep);
  } else {
    Blend(field.ScreenRows[y], cells, codec.keep);
  }
}

}  // namespace

bool StepCellsPortable(TCellField& field, bool copyBack) {
  const TGroupCodec& codec = kGroupCodecs[field.CellChannel];
  TBits bits;
  std::uint64_t stray = 0;
  for (int y = kStepFirstRow; y <= kStepLastRow; ++y) {
    ReadRow(field.LifeRows[y], codec, bits.Row(y), stray);
  }
  if (stray != 0) return false;

  bits.UpdateSum(kInteriorTop - 1);
  bits.UpdateSum(kInteriorTop);
  for (int y = kInteriorTop; y < kInteriorTop + 3; ++y) bits.UpdateWindows(y);
  for (int y = kInteriorTop; y <= kInteriorBottom; ++y) {
    bits.UpdateWindows(y + 3);
    if (RemoveBlocks(field, bits, y)) {
      // Rows y to y + 2 may have lost cells.
      bits.UpdateSum(y);
      bits.UpdateWindows(y + 1);
      bits.UpdateWindows(y + 2);
    }
    bits.UpdateSum(y + 1);
    const TRowSum &up = bits.SumOf(y - 1), &at = bits.SumOf(y), &down = bits.SumOf(y + 1);
    const TBitRow& present = bits.Row(y);
    TBitRow next;
    for (int w = 0; w < kWords; ++w) {
      // Only the interior's cells are written.
      next[w] = Rule(up.low[w], up.high[w], at.low[w], at.high[w], down.low[w], down.high[w],
                     present[w]) &
                kInterior[w];
    }
    WriteRow(field, codec, next, copyBack, y);
  }
  return true;
}

}  // namespace field
