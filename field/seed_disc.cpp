#include "field/seed_disc.h"

#include <stdexcept>

#include "field/kernels.h"

namespace field {
namespace {
constexpr std::int32_t kRadius = 80;
}

void SeedDiscPlain(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy) {
  const std::int32_t cx = dx + 200;
  const std::int32_t cy = dy + 160;
  for (std::int32_t y = cy - kRadius; y <= cy + kRadius; ++y) {
    std::uint8_t* row = field.LifeRows[static_cast<std::size_t>(y)];
    const std::int32_t ry = y - cy;
    for (std::int32_t x = cx - kRadius; x <= cx + kRadius; ++x) {
      const std::int32_t rx = x - cx;
      std::uint8_t& cell = row[x * kBytesPerPixel + field.CellChannel];
      if (cell == kDead && rx * rx + ry * ry < kRadius * kRadius) {
        cell = static_cast<std::uint8_t>(random.Random(2) * kAlive);
      }
    }
  }
}

void SeedDisc(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy) {
  const std::int32_t cx = dx + 200;
  const std::int32_t cy = dy + 160;
  if (cx - kRadius < 0 || cx + kRadius >= kFieldWidth || cy - kRadius < 0 ||
      cy + kRadius >= kFieldHeight) {
    throw std::out_of_range("disc window outside the cell field");
  }
  if (!SeedDiscAvx2(field, random, dx, dy)) SeedDiscPlain(field, random, dx, dy);
}

void InitBuffers(TCellField& field, TRandomSource& random) {
  CreateImages(field);
  SeedDisc(field, random, 0, 0);
}

}  // namespace field
