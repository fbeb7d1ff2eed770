// The glow with the field's kernels (field/kernels.h; how each works: docs/kernels.md).
#include "render/apply_glow.h"

#include "field/kernels.h"
#include "render/apply_glow_kernels.h"

namespace render {

void ApplyGlow(field::TCellField& field) {
  simd::RunKernel(
      field::KernelsFor(field), [&] { ApplyGlowPlain(field); }, [&] { ApplyGlowPortable(field); },
      [&] { ApplyGlowAvx2(field); });
}

}  // namespace render
