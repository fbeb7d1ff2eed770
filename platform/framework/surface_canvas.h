// The drawing canvas of the display's back surface: stretch-draw of a 24-bit image, a brush, a
// font and opaque text. Its brush and font persist between frames, like the framework's canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/framework/bitmap.h"
#include "platform/framework/graphics.h"
#include "platform/framework/surface_memory.h"
#include "simd/kernel_set.h"

namespace platform {

class TDisplayDevice;

class TSurfaceCanvas {
 public:
  explicit TSurfaceCanvas(TDisplayDevice& device) : device_(device) {}

  TBrush Brush;
  TFont Font;

  // Scales `source` over `dest` by pixel repetition (no smoothing), converting each pixel to
  // the surface's 5-6-5 format (widened where the surface is x8r8g8b8). Parts of `dest` outside the
  // surface are clipped. A doubling runs the stretch kernel of `kernels`.
  void StretchDraw(const TRect& dest, const TBitmap& source, simd::TKernelSet kernels);
  void TextOut(int x, int y, std::string_view text);
  // The frame is drawn: the display may flush its drawing, and the next frame asks for its
  // surface again.
  void Release();
  // This frame's surface: asked of the display at the frame's first use, and kept until Release,
  // so that everything of one frame lands in the same memory.
  const TSurfaceMemory& Surface();
  // Forgets where the last stretch went and where it left black, so that the next one draws every
  // pixel: for when something else has written to the surface's memory.
  void ForgetLastStretch() { drawnSurface_ = {}; }

 private:
  void ForgetBlackUnder(const TRect& drawn);
  // Between frames the picture and the surface leave the cache; a doubled stretch asks for its
  // rows this far ahead.
  static constexpr int kRowsAhead = 2;
  template <class TPixel>
  void PrefetchRow(const TBitmap& source, TPixel* upper, TPixel* lower, int sy) const;
  // StretchDraw on a surface of `TPixel`s.
  template <class TPixel>
  void StretchDrawAs(const TRect& dest, const TBitmap& source, simd::TKernelSet kernels,
                     const TSurfaceMemory& surface);

  TDisplayDevice& device_;
  std::optional<TSurfaceMemory> frameSurface_;
  // Where the last doubled stretch went and, per chunk of each source row, whether it left black
  // there (see StretchRowDoubled). Valid while the surface memory and the target stay the same
  // and nothing else draws there; text clears the flags under it.
  TSurfaceMemory drawnSurface_{};
  TRect drawnDest_{};
  std::vector<std::uint8_t> blackOnSurface_;
};

}  // namespace platform
