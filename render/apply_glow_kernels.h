// The kernels behind ApplyGlow, one per kernel set (simd/kernel_set.h). All compute exactly
// the same picture for any image contents; the fast ones need the cells in byte 0, 1 or 2 of a
// pixel (field::KernelsFor).
#pragma once

#include "field/cell_field.h"

namespace render {

// The fast kernels' glow, 7 x sum / 25 of a five-byte sum, as (sum x kGlowScale) >> 16: exact for
// every sum of five bytes, in 16-bit lanes.
inline constexpr unsigned kGlowScale = 18351;
constexpr bool GlowScaleIsExact() {
  for (unsigned sum = 0; sum <= 5 * 255; ++sum) {
    if ((sum * kGlowScale) >> 16 != sum * 14 / 10 / 5) return false;
  }
  return true;
}
static_assert(GlowScaleIsExact());

// One cell at a time through a table of the five-value sums.
void ApplyGlowPlain(field::TCellField& field);

// A row at a time in standard C++, in loops the compiler can vectorise.
void ApplyGlowPortable(field::TCellField& field);

// A row at a time with AVX2.
void ApplyGlowAvx2(field::TCellField& field);

}  // namespace render
