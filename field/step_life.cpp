// Generation step: the count, maybe a new disc, then the rule pass with the field's kernels
// (field/kernels.h; how each works: docs/kernels.md).
#include "field/step_life.h"

#include <limits>

#include "field/kernels.h"
#include "field/seed_disc.h"

namespace field {
namespace {

// The rule pass with the field's kernels, and with `copyBack` the copy back too.
void RulePassWith(TCellField& field, bool copyBack) {
  simd::RunKernel(
      KernelsFor(field),
      [&] {
        RulePassPlain(field);
        if (copyBack) CopyBack(field);
      },
      [&] { return StepCellsPortable(field, copyBack); },
      [&] { return StepCellsAvx2(field, copyBack); });
}

}  // namespace

void RulePass(TCellField& field) {
  RulePassWith(field, /*copyBack=*/false);
}

void CopyBack(TCellField& field) {
  constexpr int kStride = kBytesPerPixel;
  const int c = field.CellChannel;
  for (int y = kInteriorTop; y <= kInteriorBottom; ++y) {
    const std::uint8_t* from = field.ScreenRows[y] + c;
    std::uint8_t* to = field.LifeRows[y] + c;
    for (int x = kInteriorLeft; x <= kInteriorRight; ++x) to[x * kStride] = from[x * kStride];
  }
}

void StepLife(TCellField& field, TRandomSource& random, std::int32_t& frameCount) {
  if (frameCount < std::numeric_limits<std::int32_t>::max()) ++frameCount;
  if (random.Random(20) == 0) {
    const auto dy = static_cast<std::int32_t>(random.Random(110)) - 55;
    const auto dx = static_cast<std::int32_t>(random.Random(220)) - 110;
    SeedDisc(field, random, dx, dy);
  }
  RulePassWith(field, /*copyBack=*/true);
}

}  // namespace field
