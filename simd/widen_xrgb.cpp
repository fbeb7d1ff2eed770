// Widening to x8r8g8b8: the choice of kernel.
#include "simd/widen_xrgb.h"

#include "simd/widen_xrgb_kernels.h"

namespace simd {
void WidenRowToXrgb(TKernelSet kernels, const std::uint16_t* in, int count, std::uint32_t* out) {
  RunKernel(
      kernels, [&] { WidenRowToXrgbPlain(in, count, out); },
      [&] { WidenRowToXrgbPortable(in, count, out); }, [&] { WidenRowToXrgbAvx2(in, count, out); });
}

void StretchRowToXrgb(TKernelSet kernels, const std::uint16_t* in, const std::int32_t* columns,
                      int outCount, std::uint32_t* out, std::uint32_t* scratch) {
  // The plain kernel gets no scratch row: it widens straight from the picture row, once for each
  // output pixel, so a column shown three times is widened three times. The other two widen each
  // column once into scratch, then copy.
  RunKernel(
      kernels, [&] { StretchRowToXrgbPlain(in, columns, outCount, out); },
      [&] { StretchRowToXrgbPortable(in, columns, outCount, out, scratch); },
      [&] { StretchRowToXrgbAvx2(in, columns, outCount, out, scratch); });
}

}  // namespace simd
