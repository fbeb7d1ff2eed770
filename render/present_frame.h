// Puts one frame on the screen: the picture enlarged to the whole back surface, the credit line
// over the top-right corner, then the flip.
#pragma once

#include <string_view>

#include "platform/framework/bitmap.h"
#include "platform/framework/dxdraw.h"
#include "platform/framework/graphics.h"
#include "simd/kernel_set.h"

namespace render {

// The publisher's web address, shown in the top-right corner of every frame.
inline constexpr std::string_view kCreditText = "qvane.example";
inline constexpr int kCreditLeft = 690;
inline constexpr int kCreditTop = 3;
inline constexpr platform::TColor kCreditColor = platform::RGB(10, 220, 10);
inline constexpr int kCreditPoints = 8;

// Composes the frame on the back surface without showing it, the picture stretched over the whole
// surface with the stretch kernel of `kernels`.
void ComposeFrame(platform::TDXDraw& display, const platform::TBitmap& picture,
                  simd::TKernelSet kernels);
// Composes the frame and flips it to the screen, the display's own work on it running `kernels`
// too.
void PresentFrame(platform::TDXDraw& display, const platform::TBitmap& picture,
                  simd::TKernelSet kernels);

}  // namespace render
