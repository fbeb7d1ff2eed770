// The memory of the display's 800 x 600 16-bit back surface, as the canvas and direct writers see
// it; the backend's display device provides it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// 5-6-5 pixels, top-down; Pitch counts pixels, not bytes.
struct TSurfaceMemory {
  std::uint16_t* Pixels = nullptr;
  int Pitch = 0;
  int Width = 0;
  int Height = 0;

  std::uint16_t* Row(int y) const { return Pixels + static_cast<std::ptrdiff_t>(y) * Pitch; }
  bool operator==(const TSurfaceMemory&) const = default;
};

}  // namespace platform
