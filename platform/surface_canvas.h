// The drawing canvas of the display's back surface: stretch-draw of a 24-bit image, a brush, a
// font and opaque text. Its brush and font persist between frames, like the framework's canvas.
#pragma once

#include <string_view>

#include "platform/bitmap.h"
#include "platform/display_device.h"
#include "platform/graphics.h"

namespace platform {

class TSurfaceCanvas {
 public:
  explicit TSurfaceCanvas(TDisplayDevice& device) : device_(device) {}

  TBrush Brush;
  TFont Font;

  // Scales `source` over `dest` by pixel repetition (no smoothing), converting each pixel to
  // the surface's 5-6-5 format. Parts of `dest` outside the surface are clipped.
  void StretchDraw(const TRect& dest, const TBitmap& source);
  void TextOut(int x, int y, std::string_view text);
  void Release();

 private:
  TDisplayDevice& device_;
};

}  // namespace platform
