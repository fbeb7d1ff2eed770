// The 5-6-5 picture as x8r8g8b8 pixels (WidenToXrgb, simd/pixel_565.h). Where a window shows the
// picture enlarged, a row is widened and enlarged in one pass.
#pragma once

#include <cstdint>

#include "simd/kernel_set.h"
#include "simd/pixel_565.h"

namespace simd {

// The pixels that StretchRowToXrgb's scratch row holds beyond the picture row.
inline constexpr int kStretchScratchSlack = 8;

// Widens `count` pixels from `in` into `out`.
void WidenRowToXrgb(TKernelSet kernels, const std::uint16_t* in, int count, std::uint32_t* out);

// Writes `outCount` (at least 1) pixels into `out`, pixel x being in[columns[x] - columns[0]]
// widened: `in` is the picture row's pixel columns[0], so that any stretch of a row can be drawn.
// Each column is the one before or one more (an enlargement, or the row as it is). `scratch` is
// this routine's, of at least columns[outCount - 1] - columns[0] + 1 + kStretchScratchSlack
// pixels, where that part of the picture row is widened before it is enlarged.
void StretchRowToXrgb(TKernelSet kernels, const std::uint16_t* in, const std::int32_t* columns,
                      int outCount, std::uint32_t* out, std::uint32_t* scratch);

}  // namespace simd
