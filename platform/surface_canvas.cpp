/*
 * Draws scaled bitmaps into the device's back surface and passes text on to the device with the
 * canvas's current font and brush colour. StretchDraw fetches the surface at each call, then takes
 * either the row kernel for an exact doubling or a general loop that clips.
 */
#include "platform/surface_canvas.h"

#include <algorithm>
#include <cstdint>

#include "platform/stretch_doubled.h"

namespace platform {
namespace {

std::uint16_t PixelTo565(const std::uint8_t* bgr) {
  return To565(bgr[2], bgr[1], bgr[0]);
}

// The saver's case: every source pixel becomes exactly a 2 x 2 block.
void StretchDoubled(const TSurfaceMemory& surface, int left, int top, const TBitmap& source) {
  for (int sy = 0; sy < source.Height(); ++sy) {
    StretchRowDoubled(source.ScanLine(sy), source.Width(), surface.Row(top + 2 * sy) + left,
                      surface.Row(top + 2 * sy + 1) + left);
  }
}

}  // namespace

void TSurfaceCanvas::StretchDraw(const TRect& dest, const TBitmap& source) {
  const TSurfaceMemory surface = device_.BackSurface();
  if (dest.Width() <= 0 || dest.Height() <= 0 || source.Width() == 0 || source.Height() == 0) {
    return;
  }
  // The doubling path does no clipping, so it is taken only when the whole destination lies on the
  // surface.
  const bool inside = dest.Left >= 0 && dest.Top >= 0 && dest.Right <= surface.Width &&
                      dest.Bottom <= surface.Height;
  if (inside && dest.Width() == 2 * source.Width() && dest.Height() == 2 * source.Height()) {
    StretchDoubled(surface, dest.Left, dest.Top, source);
    return;
  }
  // Any other scale: nearest source pixel for each surface pixel.
  const int top = std::max(dest.Top, 0);
  const int bottom = std::min(dest.Bottom, surface.Height);
  const int left = std::max(dest.Left, 0);
  const int right = std::min(dest.Right, surface.Width);
  for (int y = top; y < bottom; ++y) {
    // The offset counts from the unclipped top, so clipping hides rows without shifting the
    // picture. Two source rows over five give 0, 0, 0, 1, 1. The product is formed in 64 bits so
    // that large sizes cannot overflow it.
    const int sy =
        static_cast<int>(static_cast<long long>(y - dest.Top) * source.Height() / dest.Height());
    const std::uint8_t* in = source.ScanLine(sy);
    std::uint16_t* out = surface.Row(y);
    for (int x = left; x < right; ++x) {
      const int sx =
          static_cast<int>(static_cast<long long>(x - dest.Left) * source.Width() / dest.Width());
      // Source pixels are three bytes each, blue first.
      out[x] = PixelTo565(in + sx * 3);
    }
  }
}

void TSurfaceCanvas::TextOut(int x, int y, std::string_view text) {
  device_.TextOut(x, y, text, Font, Brush.Color);
}

void TSurfaceCanvas::Release() {
  device_.ReleaseCanvas();
}

}  // namespace platform
