#include "render/present_frame.h"

namespace render {

void ComposeFrame(platform::TDXDraw& display, const platform::TBitmap& picture,
                  simd::TKernelSet kernels) {
  platform::TDXSurface& surface = display.Surface();
  platform::TSurfaceCanvas& canvas = surface.Canvas();
  canvas.StretchDraw(surface.ClientRect(), picture, kernels);
  // The canvas keeps its brush and font between frames; set all of them every time anyway.
  canvas.Brush.Color = platform::clBlack;
  canvas.Font.Color = kCreditColor;
  canvas.Font.Size = kCreditPoints;
  canvas.Font.Style = static_cast<std::uint8_t>(platform::TFontStyle::fsBold);
  canvas.TextOut(kCreditLeft, kCreditTop, kCreditText);
  canvas.Release();
}

void PresentFrame(platform::TDXDraw& display, const platform::TBitmap& picture,
                  simd::TKernelSet kernels) {
  ComposeFrame(display, picture, kernels);
  display.Flip(kernels);
}

}  // namespace render
