// The memory of the display's 800 x 600 back surface, as the canvas and direct writers see it; the
// backend's display device provides it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// 5-6-5 pixels, or x8r8g8b8 ones where the display shows those (an X server at depth 24) and the
// frame is composed straight into them: each pixel then the 5-6-5 one widened (simd::WidenToXrgb).
// Top-down; Pitch counts pixels, not bytes.
struct TSurfaceMemory {
  std::uint16_t* Pixels = nullptr;  // 5-6-5; none on an x8r8g8b8 surface
  int Pitch = 0;
  int Width = 0;
  int Height = 0;
  std::uint32_t* Xrgb = nullptr;  // x8r8g8b8, where Pixels is none

  std::uint16_t* Row(int y) const { return Pixels + static_cast<std::ptrdiff_t>(y) * Pitch; }
  std::uint32_t* XrgbRow(int y) const { return Xrgb + static_cast<std::ptrdiff_t>(y) * Pitch; }
  // Row y as `TPixel`s: std::uint16_t on a 5-6-5 surface, std::uint32_t on an x8r8g8b8 one.
  template <class TPixel>
  TPixel* RowOf(int y) const {
    if constexpr (sizeof(TPixel) == sizeof(std::uint32_t)) {
      return XrgbRow(y);
    } else {
      return Row(y);
    }
  }
  bool Empty() const { return Pixels == nullptr && Xrgb == nullptr; }
  bool operator==(const TSurfaceMemory&) const = default;
};

}  // namespace platform
