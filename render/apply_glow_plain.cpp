// Glow filter, plain kernel: one cell at a time through a table of the five-value sums
// (docs/kernels.md).
#include <array>
#include <cstdint>

#include "field/field_geometry.h"
#include "render/apply_glow_kernels.h"

namespace render {
namespace {

// Copies LifeBitmap to ScreenBitmap, then filters that copy in place, row by row. Each cell's new
// value comes from a table built at compile time, indexed by the cell plus its four diagonal
// neighbours. Bytes of the other channels stay as copied.
constexpr int kTop = field::kGlowTop;
constexpr int kBottom = field::kGlowBottom;
constexpr int kLeft = field::kGlowLeft;
constexpr int kRight = field::kGlowRight;
constexpr int kStride = field::kBytesPerPixel;
constexpr int kLargestSum = 5 * 255;

constexpr std::array<std::uint8_t, kLargestSum + 1> MakeGlowTable() {
  std::array<std::uint8_t, kLargestSum + 1> table{};
  for (unsigned sum = 0; sum <= kLargestSum; ++sum) {
    unsigned v = sum * 14 / 10;
    // Uncapped, the largest sum, 1275, would give 1785 / 5 = 357, which wraps to 101 in a byte;
    // capped, it gives 250.
    if (v > 1250) v = 1250;
    table[sum] = static_cast<std::uint8_t>(v / 5);
  }
  return table;
}

constexpr auto kGlow = MakeGlowTable();

}  // namespace

void ApplyGlowPlain(field::TCellField& field) {
  field.ScreenBitmap.Canvas().Draw(0, 0, field.LifeBitmap);
  const int c = field.CellChannel;
  for (int y = kTop; y <= kBottom; ++y) {
    const std::uint8_t* up = field.ScreenRows[y - 1] + c;
    std::uint8_t* mid = field.ScreenRows[y] + c;
    const std::uint8_t* down = field.ScreenRows[y + 1] + c;
    for (int x = kLeft; x <= kRight; ++x) {
      const int at = x * kStride;
      // The row above is already filtered and the row below still the copy, so y must ascend.
      const unsigned sum =
          mid[at] + up[at - kStride] + up[at + kStride] + down[at + kStride] + down[at - kStride];
      mid[at] = kGlow[sum];
    }
  }
}

}  // namespace render
