// The scaffolding of the bit-parallel generation steps (portable and AVX2): the bit rows, the order
// in which the rows' sums and block windows are kept up to date down the field, and the block
// removals' bookkeeping; each kernel brings its own inner loops. Why: docs/kernels.md.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "field/cell_field.h"
#include "field/field_geometry.h"

namespace field::bit_rows {

inline constexpr int kFirstRow = kStepFirstRow;
inline constexpr int kRows = kStepLastRow - kStepFirstRow + 1;

constexpr std::uint64_t BitOf(int x) {
  return std::uint64_t{1} << (x % 64);
}

// The interior's columns: the cells the rule updates, and the window corners the tests visit.
template <class TBitRow>
constexpr TBitRow MakeInterior() {
  TBitRow m{};
  for (int x = kInteriorLeft; x <= kInteriorRight; ++x) m[x / 64] |= BitOf(x);
  return m;
}

// The bit rows of every row the step reads, and a kernel's sums and block windows of the rows
// around the one it steps.
template <class TBitRow, class TRowSum, class TWindows>
struct TBits {
  TBitRow rows[kRows];
  TRowSum sums[3];      // of rows y - 1, y, y + 1, by row number mod 3
  TWindows windows[4];  // of rows y .. y + 3, likewise

  TBitRow& Row(int y) { return rows[y - kFirstRow]; }
  TRowSum& SumOf(int y) { return sums[y % 3]; }
  TWindows& WindowsOf(int y) { return windows[y % 4]; }
};

// Clears the block whose top-left cell is (x + 1, y), in the bit rows and in LifeBitmap.
template <class TBitRows>
void ClearBlock(TCellField& field, TBitRows& bits, int x, int y) {
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 1; dx <= 2; ++dx) {
      bits.Row(y + dy)[(x + dx) / 64] &= ~BitOf(x + dx);
      field.LifeRows[y + dy][(x + dx) * kBytesPerPixel + field.CellChannel] = kDead;
    }
  }
}

// Removes the blocks that row y's tests found: bit x of `foundA` for test A's window from (x, y),
// whose block is in rows y + 1 and y + 2, and of `foundB` for test B's, whose block is in rows y
// and y + 1.
template <class TBitRows, class TBitRow>
void RemoveFound(TCellField& field, TBitRows& bits, const TBitRow& foundA, const TBitRow& foundB,
                 int y) {
  for (std::size_t w = 0; w < foundA.size(); ++w) {
    const int x0 = 64 * static_cast<int>(w);
    for (std::uint64_t m = foundA[w]; m != 0; m &= m - 1) {
      ClearBlock(field, bits, x0 + std::countr_zero(m), y + 1);
    }
    for (std::uint64_t m = foundB[w]; m != 0; m &= m - 1) {
      ClearBlock(field, bits, x0 + std::countr_zero(m), y);
    }
  }
}

// Steps the interior's rows from the top, with `kernel`'s inner loops for row y:
// - UpdateSum(bits, y), UpdateWindows(bits, y): the row's sums and block windows from its bits;
// - RemoveBlocks(bits, y): runs row y's block tests, removes what they found (RemoveFound), and
//   returns whether there was any;
// - WriteNext(bits, y): the rule over the row's sums and those of the rows around it, written out.
// Inlined into each kernel's own entry, so that the whole loop runs with that kernel's
// instructions and their inner loops are inlined into it.
template <class TKernel, class TBitRows>
[[gnu::always_inline]] inline void StepRows(TKernel& kernel, TBitRows& bits) {
  kernel.UpdateSum(bits, kInteriorTop - 1);
  kernel.UpdateSum(bits, kInteriorTop);
  for (int y = kInteriorTop; y < kInteriorTop + 3; ++y) kernel.UpdateWindows(bits, y);
  for (int y = kInteriorTop; y <= kInteriorBottom; ++y) {
    kernel.UpdateWindows(bits, y + 3);
    if (kernel.RemoveBlocks(bits, y)) {
      // Rows y to y + 2 may have lost cells.
      kernel.UpdateSum(bits, y);
      kernel.UpdateWindows(bits, y + 1);
      kernel.UpdateWindows(bits, y + 2);
    }
    kernel.UpdateSum(bits, y + 1);
    kernel.WriteNext(bits, y);
  }
}

}  // namespace field::bit_rows
