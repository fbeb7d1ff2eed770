#include "render/present_frame.h"

namespace render {

void ComposeFrame(platform::TDXDraw& display, const platform::TBitmap& picture) {
  platform::TSurfaceCanvas& canvas = display.Surface().Canvas();
  canvas.StretchDraw({0, 0, 800, 600}, picture);
  // The canvas keeps its brush and font between frames; set all of them every time anyway.
  canvas.Brush.Color = platform::clBlack;
  canvas.Font.Color = kCreditColor;
  canvas.Font.Size = kCreditPoints;
  canvas.Font.Style = static_cast<std::uint8_t>(platform::TFontStyle::fsBold);
  canvas.TextOut(kCreditLeft, kCreditTop, kCreditText);
  canvas.Release();
}

void PresentFrame(platform::TDXDraw& display, const platform::TBitmap& picture) {
  ComposeFrame(display, picture);
  display.Flip();
}

}  // namespace render
