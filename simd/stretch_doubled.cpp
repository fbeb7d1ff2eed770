// Doubled stretch of a 24-bit row onto the 5-6-5 surface: the choice of kernel.
#include "simd/stretch_doubled.h"

#include "simd/stretch_doubled_kernels.h"

namespace simd {

void StretchRowDoubled(TKernelSet kernels, const std::uint8_t* in, int width, std::uint16_t* upper,
                       std::uint16_t* lower, std::uint8_t* blackOnSurface) {
  // Rows narrower than a chunk take the plain kernel.
  RunKernel(
      width < chunk::kPixels ? TKernelSet::Plain : kernels,
      [&] { StretchRowDoubledPlain(in, width, upper, lower, blackOnSurface); },
      [&] { StretchRowDoubledPortable(in, width, upper, lower, blackOnSurface); },
      [&] { StretchRowDoubledAvx2(in, width, upper, lower, blackOnSurface); });
}

}  // namespace simd
