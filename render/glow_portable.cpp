// Glow filter, portable kernel.
//
// The filter goes down the rows as the plain kernel does, but takes a whole row at once: no cell
// reads another cell of its own row. It works on compact rows of one byte per cell, in column
// order: the LifeBitmap rows y and y + 1, which are what ScreenBitmap's rows y and y + 1 hold after
// the copy, and the light from above, which is row y - 1 as already filtered (row 4 as copied for
// row 5). The five values are summed in 16 bits, and (sum x 14 / 10, capped at 1250) / 5, which
// is 7 x min(sum, 893) / 25, is one 16-bit minimum and one multiply-high: a loop over the row
// that compilers vectorise on any baseline with SIMD. ScreenBitmap's row y is then LifeBitmap's row
// y with the filtered cells stored into it. Cells go between images and compact rows eight at a
// time through one word, and nothing branches on the cells: a busy field would mispredict such
// branches often enough to cost more than the work they save. (Single bytes at a stride of three
// are slow where the baseline has no byte shuffle, as x86-64's has not, when compilers vectorise
// them.)
#include <cstdint>
#include <cstring>
#include <utility>

#include "field/field_geometry.h"
#include "render/glow_kernels.h"

namespace render {
namespace {

constexpr int kWidth = field::kFieldWidth;
constexpr int kRowBytes = kWidth * field::kBytesPerPixel;
constexpr int kGroupCells = 8;
static_assert(kWidth % kGroupCells == 0);

// 7 x sum / 25 as (sum x kScale) >> 16, for every sum of five bytes.
constexpr unsigned kScale = 18351;
constexpr bool ScaleIsExact() {
  for (unsigned sum = 0; sum <= 5 * 255; ++sum) {
    if ((sum * kScale) >> 16 != sum * 14 / 10 / 5) return false;
  }
  return true;
}
static_assert(ScaleIsExact());

// The cap of 250 as a cap of the sum, which keeps the arithmetic in 16 bits: the smallest sum
// that scales to 250, and so min(250, scaled(sum)) = scaled(min(sum, kCapSum)).
constexpr std::int16_t kCapSum = 893;
constexpr bool CapSumIsExact() {
  for (unsigned sum = 0; sum <= 5 * 255; ++sum) {
    const unsigned capped = sum < kCapSum ? sum : kCapSum;
    const unsigned scaled = (sum * kScale) >> 16;
    if ((capped * kScale) >> 16 != (scaled < 250 ? scaled : 250)) return false;
  }
  return true;
}
static_assert(CapSumIsExact());

// One byte per cell, with a group of room on both sides for the neighbours of the edge columns.
struct TCompactRow {
  static constexpr int kPad = kGroupCells;
  std::uint8_t bytes[kPad + kWidth + kPad] = {};
  std::uint8_t* At(int x) { return bytes + kPad + x; }
  const std::uint8_t* At(int x) const { return bytes + kPad + x; }
};

std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Eight cells at a time, put together in one word.
void GatherRow(const std::uint8_t* row, int channel, TCompactRow& into) {
  for (int x = 0; x < kWidth; x += kGroupCells) {
    const std::uint8_t* bytes = row + field::kBytesPerPixel * x + channel;
    std::uint64_t cells = 0;
    for (int i = 0; i < kGroupCells; ++i) {
      cells |= std::uint64_t{bytes[field::kBytesPerPixel * i]} << (8 * i);
    }
    std::memcpy(into.At(x), &cells, sizeof cells);
  }
}

// Row y filtered into `light`, from the light above and LifeBitmap's rows y and y + 1; outside the
// filtered columns `light` holds the copied cells, which is what the next row sees there.
void FilterRow(const TCompactRow& above, const TCompactRow& life, const TCompactRow& below,
               TCompactRow& light) {
  const std::uint8_t* up = above.At(0);
  const std::uint8_t* at = life.At(0);
  const std::uint8_t* down = below.At(0);
  std::uint8_t* out = light.At(0);
  for (int x = 0; x < field::kGlowLeft; ++x) out[x] = at[x];
  for (int x = field::kGlowLeft; x <= field::kGlowRight; ++x) {
    const auto sum =
        static_cast<std::int16_t>(at[x] + down[x - 1] + down[x + 1] + up[x - 1] + up[x + 1]);
    const std::int16_t capped = sum < kCapSum ? sum : kCapSum;
    out[x] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(capped) * kScale) >> 16);
  }
  for (int x = field::kGlowRight + 1; x < kWidth; ++x) out[x] = at[x];
}

// ScreenBitmap's row: the copy of LifeBitmap's, with the filtered cells stored into it from words
// of eight; outside the filtered columns they are the copied cells again.
void WriteRow(const std::uint8_t* from, std::uint8_t* to, int channel, const TCompactRow& light) {
  std::memcpy(to, from, kRowBytes);
  for (int x = 0; x < kWidth; x += kGroupCells) {
    std::uint8_t* bytes = to + field::kBytesPerPixel * x + channel;
    const std::uint64_t cells = LoadWord(light.At(x));
    for (int i = 0; i < kGroupCells; ++i) {
      bytes[field::kBytesPerPixel * i] = static_cast<std::uint8_t>(cells >> (8 * i));
    }
  }
}

}  // namespace

void ApplyGlowPortable(field::TCellField& field) {
  const int c = field.CellChannel;
  for (int y = 0; y < field::kFieldHeight; ++y) {
    if (y < field::kGlowTop || y > field::kGlowBottom) {
      std::memcpy(field.ScreenRows[y], field.LifeRows[y], kRowBytes);
    }
  }
  TCompactRow compact[4];
  TCompactRow* above = &compact[0];
  TCompactRow* light = &compact[1];
  TCompactRow* life = &compact[2];
  TCompactRow* below = &compact[3];
  GatherRow(field.LifeRows[field::kGlowTop - 1], c, *above);  // row 4 lights row 5 as copied
  GatherRow(field.LifeRows[field::kGlowTop], c, *life);
  for (int y = field::kGlowTop; y <= field::kGlowBottom; ++y) {
    GatherRow(field.LifeRows[y + 1], c, *below);
    FilterRow(*above, *life, *below, *light);
    WriteRow(field.LifeRows[y], field.ScreenRows[y], c, *light);
    std::swap(above, light);
    std::swap(life, below);
  }
}

}  // namespace render
