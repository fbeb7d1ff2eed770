// Widening to x8r8g8b8, plain kernels (simd/widen_xrgb.h).
#include "simd/widen_xrgb.h"
#include "simd/widen_xrgb_kernels.h"

namespace simd {

void WidenRowToXrgbPlain(const std::uint16_t* in, int count, std::uint32_t* out) {
  for (int x = 0; x < count; ++x) out[x] = WidenToXrgb(in[x]);
}

void StretchRowToXrgbPlain(const std::uint16_t* in, const std::int32_t* columns, int outCount,
                           std::uint32_t* out) {
  // `in` already points at the pixel of columns[0], so the column is taken relative to it: columns
  // 40, 40, 41 read in[0], in[0], in[1].
  for (int x = 0; x < outCount; ++x) out[x] = WidenToXrgb(in[columns[x] - columns[0]]);
}

}  // namespace simd
