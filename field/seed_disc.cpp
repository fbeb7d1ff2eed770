#include "field/seed_disc.h"

#include <stdexcept>

#include "field/field_geometry.h"
#include "field/kernels.h"
#include "platform/cpu_features.h"

namespace field {

void SeedDiscPlain(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy) {
  const auto [cx, cy] = DiscCentre(dx, dy);
  for (std::int32_t y = cy - kDiscRadius; y <= cy + kDiscRadius; ++y) {
    std::uint8_t* row = field.LifeRows[static_cast<std::size_t>(y)];
    const std::int32_t ry = y - cy;
    for (std::int32_t x = cx - kDiscRadius; x <= cx + kDiscRadius; ++x) {
      const std::int32_t rx = x - cx;
      std::uint8_t& cell = row[x * kBytesPerPixel + field.CellChannel];
      if (cell == kDead && rx * rx + ry * ry < kDiscRadius * kDiscRadius) {
        cell = static_cast<std::uint8_t>(random.Random(2) * kAlive);
      }
    }
  }
}

void SeedDisc(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy) {
  const auto [cx, cy] = DiscCentre(dx, dy);
  if (cx - kDiscRadius < 0 || cx + kDiscRadius >= kFieldWidth || cy - kDiscRadius < 0 ||
      cy + kDiscRadius >= kFieldHeight) {
    throw std::out_of_range("disc window outside the cell field");
  }
#if QUORVANE_AVX2_KERNELS
  if (KernelsFor(field) == platform::TKernelSet::Avx2) {
    SeedDiscAvx2(field, random, dx, dy);
    return;
  }
#endif
  SeedDiscPlain(field, random, dx, dy);
}

void InitBuffers(TCellField& field, TRandomSource& random) {
  CreateImages(field);
  SeedDisc(field, random, 0, 0);
}

}  // namespace field
