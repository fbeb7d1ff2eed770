// Disc seeding, plain kernel: cell by cell, the window row by row.
#include "field/field_geometry.h"
#include "field/kernels.h"

namespace field {

// SeedDisc has already checked that the window fits the field.
void SeedDiscPlain(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy) {
  const auto [cx, cy] = DiscCentre(dx, dy);
  for (std::int32_t y = cy - kDiscRadius; y <= cy + kDiscRadius; ++y) {
    std::uint8_t* row = field.LifeRows[static_cast<std::size_t>(y)];
    const std::int32_t ry = y - cy;
    for (std::int32_t x = cx - kDiscRadius; x <= cx + kDiscRadius; ++x) {
      const std::int32_t rx = x - cx;
      std::uint8_t& cell = row[x * kBytesPerPixel + field.CellChannel];
      // A draw happens only when both tests pass, so scan order decides which cell gets which
      // draw. At ry = 0, rx = 79 passes (6241 < 6400), rx = 80 fails.
      if (cell == kDead && rx * rx + ry * ry < kDiscRadius * kDiscRadius) {
        cell = static_cast<std::uint8_t>(random.Random(2) * kAlive);
      }
    }
  }
}

}  // namespace field
