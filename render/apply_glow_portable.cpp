// Glow filter, portable kernel: a whole row at once, every byte filtered as if it were a cell in
// a loop that compilers vectorise. How and why it matches the plain kernel: docs/kernels.md.
#include <array>
#include <cstdint>
#include <cstring>

#include "field/field_geometry.h"
#include "render/apply_glow_kernels.h"

namespace render {
namespace {

constexpr int kStride = field::kBytesPerPixel;
constexpr int kRowBytes = field::kFieldWidth * kStride;

// The cap of 250 as a cap of the sum, which keeps the arithmetic in 16 bits: the smallest sum
// that scales to 250, and so min(250, scaled(sum)) = scaled(min(sum, kCapSum)).
constexpr std::int16_t kCapSum = 893;
constexpr bool CapSumIsExact() {
  for (unsigned sum = 0; sum <= 5 * 255; ++sum) {
    const unsigned capped = sum < static_cast<unsigned>(kCapSum) ? sum : kCapSum;
    const unsigned scaled = (sum * kGlowScale) >> 16;
    if ((capped * kGlowScale) >> 16 != (scaled < 250 ? scaled : 250)) return false;
  }
  return true;
}
static_assert(CapSumIsExact());

// The bytes of a row that the filter sets: the cell bytes of the filtered columns. The loop below
// runs from the first filtered cell's byte to the last one's; the bytes before and after are
// copied.
constexpr int kFirstByte = field::kGlowLeft * kStride;
constexpr int kEndByte = (field::kGlowRight + 1) * kStride;
static_assert(kFirstByte >= kStride && kEndByte + kStride <= kRowBytes);
using TRowMask = std::array<std::uint8_t, kRowBytes>;
constexpr TRowMask MakeFiltered(int channel) {
  TRowMask filtered{};
  for (int i = kFirstByte; i < kEndByte; ++i) filtered[i] = i % kStride == channel ? 0xFF : 0x00;
  return filtered;
}
constexpr TRowMask kFiltered[3] = {MakeFiltered(0), MakeFiltered(1), MakeFiltered(2)};

// Row y filtered into `out` from the light above and LifeBitmap's rows y and y + 1.
void FilterRow(const std::uint8_t* above, const std::uint8_t* at, const std::uint8_t* below,
               const std::uint8_t* filtered, std::uint8_t* out) {
  for (int i = 0; i < kFirstByte; ++i) out[i] = at[i];
  for (int i = kFirstByte; i < kEndByte; ++i) {
    const auto sum = static_cast<std::int16_t>(at[i] + below[i - kStride] + below[i + kStride] +
                                               above[i - kStride] + above[i + kStride]);
    const std::int16_t capped = sum < kCapSum ? sum : kCapSum;
    const auto light =
        static_cast<std::uint8_t>((static_cast<std::uint32_t>(capped) * kGlowScale) >> 16);
    out[i] = static_cast<std::uint8_t>((at[i] & ~filtered[i]) | (light & filtered[i]));
  }
  for (int i = kEndByte; i < kRowBytes; ++i) out[i] = at[i];
}

}  // namespace

void ApplyGlowPortable(field::TCellField& field) {
  const std::uint8_t* filtered = kFiltered[field.CellChannel].data();
  for (int y = 0; y < field::kFieldHeight; ++y) {
    if (y < field::kGlowTop || y > field::kGlowBottom) {
      std::memcpy(field.ScreenRows[y], field.LifeRows[y], kRowBytes);
    }
  }
  for (int y = field::kGlowTop; y <= field::kGlowBottom; ++y) {
    FilterRow(field.ScreenRows[y - 1], field.LifeRows[y], field.LifeRows[y + 1], filtered,
              field.ScreenRows[y]);
  }
}

}  // namespace render
