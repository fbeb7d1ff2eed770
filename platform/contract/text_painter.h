// Text for a backend whose system draws none of its own: a font renderer that paints opaque text
// into the back surface, and the display shape that forwards TextOut to it.
#pragma once

#include <string_view>

#include "platform/framework/backend/display_device.h"
#include "platform/framework/graphics.h"

namespace platform {

class TTextPainter {
 public:
  virtual ~TTextPainter() = default;

  // Fills the text's cell box at (x, y) with `brushColor` and draws the glyphs over it, clipped
  // to the surface; returns the box drawn.
  virtual TRect Draw(const TSurfaceMemory& surface, int x, int y, std::string_view text,
                     const TFont& font, TColor brushColor) = 0;
};

// A display whose text is painted into its own back surface; without a painter (no usable font)
// it draws none.
class TPaintedTextDisplay : public TDisplayDevice {
 public:
  explicit TPaintedTextDisplay(TTextPainter* painter) : painter_(painter) {}

  TRect TextOut(const TSurfaceMemory& surface, int x, int y, std::string_view text,
                const TFont& font, TColor brushColor) final {
    return painter_ ? painter_->Draw(surface, x, y, text, font, brushColor) : TRect{};
  }

 private:
  TTextPainter* painter_;
};

}  // namespace platform
