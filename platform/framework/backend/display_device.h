// What a backend's full-screen display hands to the portable TDXDraw: the memory of the
// 800 x 600 back surface, text output onto it, and the flip that shows it.
#pragma once

#include <string_view>

#include "platform/framework/graphics.h"
#include "platform/framework/surface_memory.h"
#include "simd/kernel_set.h"

namespace platform {

class TDisplayDevice {
 public:
  virtual ~TDisplayDevice() = default;

  // Where a frame is composed, asked for once a frame before anything is drawn; the memory stays
  // the frame's until it is shown, as a window's size is followed only between frames. The
  // surface keeps what is drawn on it until it is drawn over, for as long as this returns the
  // same memory: a canvas skips drawing black where it left black the frame before.
  virtual TSurfaceMemory BackSurface() = 0;
  // Draws `text` opaquely on `surface`, this frame's BackSurface, with its cell box's top-left
  // corner at (x, y): the box is filled with `brushColor`. A backend without a usable font draws
  // nothing and carries on. Returns the part of the surface it may have drawn on (empty when
  // nothing).
  virtual TRect TextOut(const TSurfaceMemory& surface, int x, int y, std::string_view text,
                        const TFont& font, TColor brushColor) = 0;
  // The canvas is done with the surface for this frame (a backend may flush pending drawing).
  virtual void ReleaseCanvas() {}
  // Shows the back surface on the screen; whatever the display converts or scales on the way runs
  // on `kernels`, this frame's kernel set.
  virtual void Flip(simd::TKernelSet kernels) = 0;
};

}  // namespace platform
