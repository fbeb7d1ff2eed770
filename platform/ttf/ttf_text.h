// Opaque text on the back surface (5-6-5 or x8r8g8b8) through FreeType (SDL2_ttf), with the
// system's default bold sans face found through fontconfig. Shared by the SDL, locker and
// offscreen backends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/contract/text_painter.h"
#include "platform/framework/backend/display_device.h"
#include "platform/framework/graphics.h"

namespace platform::ttf {

class TTrueTypeText : public TTextPainter {
 public:
  TTrueTypeText();
  ~TTrueTypeText() override;
  TTrueTypeText(const TTrueTypeText&) = delete;
  TTrueTypeText& operator=(const TTrueTypeText&) = delete;

  // False when no font could be found or opened; Draw then does nothing.
  bool Available() const { return !fontPath_.empty(); }

  // Fills the text's cell box with `brushColor` and draws the glyphs over it, clipped to the
  // surface, and returns the box drawn. The rendered line is kept, so an unchanged line costs
  // only the copy.
  TRect Draw(const TSurfaceMemory& surface, int x, int y, std::string_view text, const TFont& font,
             TColor brushColor) override;

 private:
  struct TRendered;
  bool Render(std::string_view text, const TFont& font, TColor brushColor);

  std::string fontPath_;
  bool faceIsBold_ = false;
  std::unique_ptr<TRendered> cache_;
};

}  // namespace platform::ttf
