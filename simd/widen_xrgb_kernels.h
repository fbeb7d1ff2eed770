// The kernels behind WidenRowToXrgb and StretchRowToXrgb, one per kernel set
// (simd/kernel_set.h); each takes the arguments that simd/widen_xrgb.h describes.
#pragma once

#include <cstdint>

namespace simd {

// Pixel by pixel.
void WidenRowToXrgbPlain(const std::uint16_t* in, int count, std::uint32_t* out);
void StretchRowToXrgbPlain(const std::uint16_t* in, const std::int32_t* columns, int outCount,
                           std::uint32_t* out);

// In a loop that compilers vectorise; the enlargement widens the row once and then picks.
void WidenRowToXrgbPortable(const std::uint16_t* in, int count, std::uint32_t* out);
void StretchRowToXrgbPortable(const std::uint16_t* in, const std::int32_t* columns, int outCount,
                              std::uint32_t* out, std::uint32_t* scratch);

// With AVX2.
void WidenRowToXrgbAvx2(const std::uint16_t* in, int count, std::uint32_t* out);
void StretchRowToXrgbAvx2(const std::uint16_t* in, const std::int32_t* columns, int outCount,
                          std::uint32_t* out, std::uint32_t* scratch);

}  // namespace simd
