// Doubled stretch of a 24-bit row onto the surface: the choice of kernel.
#include "simd/stretch_doubled.h"

#include "simd/stretch_doubled_kernels.h"

namespace simd {
namespace {

template <class TPixel>
void StretchRowDoubledAs(TKernelSet kernels, const std::uint8_t* in, int width, TPixel* upper,
                         TPixel* lower, std::uint8_t* blackOnSurface) {
  // Rows narrower than a chunk take the plain kernel.
  RunKernel(
      width < chunk::kPixels ? TKernelSet::Plain : kernels,
      [&] { StretchRowDoubledPlain(in, width, upper, lower, blackOnSurface); },
      [&] { StretchRowDoubledPortable(in, width, upper, lower, blackOnSurface); },
      [&] { StretchRowDoubledAvx2(in, width, upper, lower, blackOnSurface); });
}

}  // namespace

void StretchRowDoubled(TKernelSet kernels, const std::uint8_t* in, int width, std::uint16_t* upper,
                       std::uint16_t* lower, std::uint8_t* blackOnSurface) {
  StretchRowDoubledAs(kernels, in, width, upper, lower, blackOnSurface);
}

void StretchRowDoubled(TKernelSet kernels, const std::uint8_t* in, int width, std::uint32_t* upper,
                       std::uint32_t* lower, std::uint8_t* blackOnSurface) {
  StretchRowDoubledAs(kernels, in, width, upper, lower, blackOnSurface);
}

}  // namespace simd
