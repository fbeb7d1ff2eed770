// The X server's own scaling and conversion of the picture (RENDER): the 5-6-5 picture goes into a
// pixmap of its own, and the server draws it into the window's picture rectangle at the
// placement's scale with the nearest filter, converting to the window's format on the way. Where
// the pixels land is the only pass over the window's pixels, done by the server (pixman on a
// virtual server, the GPU on most real ones).
//
// A server's scaling is in fixed point, so it is used only where it was seen at start to map every
// window pixel to the same picture pixel as the placement module, with the same colours: a strip
// of the window's width and one of its height are drawn off screen and read back. Elsewhere
// (no RENDER, no 5-6-5 pixmaps, a size the fixed point cannot hit) the caller scales itself.
#pragma once

#include <memory>

#include "platform/screen_placement.h"
#include "platform/x11/x11_window.h"

namespace platform::x11 {

class TRenderScaler {
 public:
  // For `window` (of `visual`, an Xlib Visual*, at `depth`) at `placement`; nullptr where the
  // server cannot show the picture exactly so.
  static std::unique_ptr<TRenderScaler> Make(TX11Window window, void* visual, unsigned depth,
                                             const TPicturePlacement& placement);
  ~TRenderScaler();
  TRenderScaler(const TRenderScaler&) = delete;
  TRenderScaler& operator=(const TRenderScaler&) = delete;

  // Where the picture goes, at the picture's size and 16 bits deep, and a context to draw on it.
  unsigned long Pixmap() const { return pixmap_; }
  void* Context() const { return gc_; }
  // Draws the pixmap into the window's picture rectangle.
  void Draw() const;

 private:
  TRenderScaler(TX11Window window, const TPicturePlacement& placement);
  bool Prepare(void* visual);
  bool DrawsExactly(void* visual, unsigned depth) const;

  TX11Window window_;
  TPicturePlacement placement_;
  unsigned long pixmap_ = 0;
  unsigned long source_ = 0;  // RENDER pictures
  unsigned long target_ = 0;
  void* gc_ = nullptr;
};

}  // namespace platform::x11
