// The X server's own scaling of the picture (RENDER), used only where a check at start showed it
// exact; elsewhere the caller scales itself. Why: docs/backends.md.
#pragma once

#include <memory>

#include "platform/contract/screen_placement.h"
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

  // Where the picture goes, at the picture's size in the window's format, and a context to draw
  // on it.
  unsigned long Pixmap() const { return pixmap_; }
  void* Context() const { return gc_; }
  // Draws the pixmap into the window's picture rectangle.
  void Draw() const;

 private:
  TRenderScaler(TX11Window window, const TPicturePlacement& placement);
  bool Prepare(void* visual, unsigned depth);
  bool DrawsExactly(void* visual, unsigned depth) const;

  TX11Window window_;
  TPicturePlacement placement_;
  unsigned long pixmap_ = 0;
  unsigned long source_ = 0;  // RENDER pictures
  unsigned long target_ = 0;
  void* gc_ = nullptr;
};

}  // namespace platform::x11
