// Generation step, plain kernel: the scan cell by cell in the order the rule is stated, exact for
// any cell values. How and why: docs/kernels.md.
#include "field/field_geometry.h"
#include "field/kernels.h"

namespace field {
namespace {

constexpr int kStride = kBytesPerPixel;

// Rows r and r + 1 read 0 L L 0 and row r + 2 reads 0 0 0 0, from column x on.
bool BlockOverEmptyRow(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2) {
  return r0[0] == kDead && r0[kStride] == kAlive && r0[2 * kStride] == kAlive &&
         r0[3 * kStride] == kDead && r1[0] == kDead && r1[kStride] == kAlive &&
         r1[2 * kStride] == kAlive && r1[3 * kStride] == kDead && r2[0] == kDead &&
         r2[kStride] == kDead && r2[2 * kStride] == kDead && r2[3 * kStride] == kDead;
}

bool EmptyRowOfFour(const std::uint8_t* r) {
  return r[0] == kDead && r[kStride] == kDead && r[2 * kStride] == kDead && r[3 * kStride] == kDead;
}

void ClearBlock(std::uint8_t* r0, std::uint8_t* r1) {
  r0[kStride] = r0[2 * kStride] = kDead;
  r1[kStride] = r1[2 * kStride] = kDead;
}

// Runs both block tests with (x, y) as the window's corner; `rows` point at column x of rows
// y to y + 3.
void RemoveBlocksAt(std::uint8_t* const rows[4]) {
  // Test A: a block with dead cells all round, the row above included.
  if (rows[1][kStride] == kAlive && EmptyRowOfFour(rows[0]) &&
      BlockOverEmptyRow(rows[1], rows[2], rows[3])) {
    ClearBlock(rows[1], rows[2]);
  }
  // Test B: a block on the scan row itself, whatever lies above it.
  if (rows[0][kStride] == kAlive && BlockOverEmptyRow(rows[0], rows[1], rows[2])) {
    ClearBlock(rows[0], rows[1]);
  }
}

std::uint8_t NextValue(std::uint32_t sum, std::uint8_t present, std::uint8_t previous) {
  if (sum <= 200) return kDead;
  if (sum == 400) return present;
  if (sum == 600) return kAlive;
  if (sum >= 800) return kDead;
  return previous;  // only reachable with values other than 0 and 200: nothing is written
}

}  // namespace

void RulePassPlain(TCellField& field) {
  const int c = field.CellChannel;
  for (int y = kInteriorTop; y <= kInteriorBottom; ++y) {
    std::uint8_t* rows[4] = {field.LifeRows[y] + c, field.LifeRows[y + 1] + c,
                             field.LifeRows[y + 2] + c, field.LifeRows[y + 3] + c};
    const std::uint8_t* up = field.LifeRows[y - 1] + c;
    const std::uint8_t* mid = rows[0];
    const std::uint8_t* down = rows[1];
    std::uint8_t* out = field.ScreenRows[y] + c;
    auto column = [&](int x) -> std::uint32_t {
      return std::uint32_t{up[x * kStride]} + mid[x * kStride] + down[x * kStride];
    };
    std::uint32_t left = column(kInteriorLeft - 1);
    std::uint32_t centre = column(kInteriorLeft);
    for (int x = kInteriorLeft; x <= kInteriorRight; ++x) {
      std::uint8_t* const at[4] = {rows[0] + x * kStride, rows[1] + x * kStride,
                                   rows[2] + x * kStride, rows[3] + x * kStride};
      RemoveBlocksAt(at);
      const std::uint32_t right = column(x + 1);
      const std::uint8_t present = mid[x * kStride];
      out[x * kStride] = NextValue(left + centre + right - present, present, out[x * kStride]);
      left = centre;
      centre = right;
    }
  }
}

}  // namespace field
