#include "field/seed_disc.h"

#include <stdexcept>

#include "field/field_geometry.h"
#include "field/kernels.h"

namespace field {

void SeedDisc(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy) {
  const auto [cx, cy] = DiscCentre(dx, dy);
  if (cx - kDiscRadius < 0 || cx + kDiscRadius >= kFieldWidth || cy - kDiscRadius < 0 ||
      cy + kDiscRadius >= kFieldHeight) {
    throw std::out_of_range("disc window outside the cell field");
  }
  // The portable set seeds cell by cell too: the disc lands about once a second and draws one
  // random number per dead cell.
  const auto plain = [&] { SeedDiscPlain(field, random, dx, dy); };
  simd::RunKernel(KernelsFor(field), plain, plain, [&] { SeedDiscAvx2(field, random, dx, dy); });
}

}  // namespace field
