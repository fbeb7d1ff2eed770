// What a backend's full-screen display hands to the portable TDXDraw: the memory of the
// 800 x 600 back surface, text output onto it, and the flip that shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/graphics.h"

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
  bool Empty() const { return Pixels == nullptr && Xrgb == nullptr; }
  bool operator==(const TSurfaceMemory&) const = default;
};

class TDisplayDevice {
 public:
  virtual ~TDisplayDevice() = default;

  // The surface keeps what is drawn on it until it is drawn over, for as long as this returns the
  // same memory: a canvas skips drawing black where it left black the frame before.
  virtual TSurfaceMemory BackSurface() = 0;
  // Draws `text` opaquely with its cell box's top-left corner at (x, y): the box is filled with
  // `brushColor`. A backend without a usable font draws nothing and carries on. Returns the part
  // of the surface it may have drawn on (empty when nothing).
  virtual TRect TextOut(int x, int y, std::string_view text, const TFont& font,
                        TColor brushColor) = 0;
  // The canvas is done with the surface for this frame (a backend may flush pending drawing).
  virtual void ReleaseCanvas() {}
  // `area` of the surface may have been drawn on since the last Flip. Whoever draws on the surface
  // says so, so that a display may send only these areas; one that sends the whole surface ignores
  // it.
  virtual void Changed(const TRect& area) { static_cast<void>(area); }
  // Shows the back surface on the screen.
  virtual void Flip() = 0;
};

}  // namespace platform
