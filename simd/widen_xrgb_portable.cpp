// Widening to x8r8g8b8, portable kernels (simd/widen_xrgb.h): the widening is arithmetic alone,
// which compilers vectorise on any baseline with SIMD; the enlargement then only picks pixels.
#include "simd/widen_xrgb.h"
#include "simd/widen_xrgb_kernels.h"

namespace simd {

void WidenRowToXrgbPortable(const std::uint16_t* in, int count, std::uint32_t* out) {
  for (int x = 0; x < count; ++x) out[x] = WidenToXrgb(in[x]);
}

void StretchRowToXrgbPortable(const std::uint16_t* in, const std::int32_t* columns, int outCount,
                              std::uint32_t* out, std::uint32_t* scratch) {
  const std::int32_t first = columns[0];
  WidenRowToXrgbPortable(in, columns[outCount - 1] - first + 1, scratch);
  for (int x = 0; x < outCount; ++x) out[x] = scratch[columns[x] - first];
}

}  // namespace simd
