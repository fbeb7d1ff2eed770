// The saver's own frame composed on the Win32 back surface: the credit line that the offscreen
// tests cannot draw under Wine (they have no font there), drawn here by GDI with the saver's
// font, over a known picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "harness/saver.h"
#include "platform/win32/win32_backend.h"
#include "render/present_frame.h"

namespace platform::win32 {
namespace {

TEST(SaverFrameOnWin32, CreditLineIsOpaqueInItsColourAtTheTopRightOverThePicture) {
  harness::Saver<TWin32Backend> saver(std::make_unique<TWin32Backend>());
  saver.Show();
  app::TMForm& form = *saver.form;

  TBitmap& picture = form.Field.ScreenBitmap;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) picture.ScanLine(y)[x * 3 + 1] = 250;
  }
  render::ComposeFrame(form.MDXDraw, picture, form.Field.Kernels);

  const TSurfaceMemory surface = form.MDXDraw.Surface().MemoryForDirectWrites();
  ASSERT_EQ(surface.Width, 800);
  ASSERT_EQ(surface.Height, 600);
  const std::uint16_t bright = To565(0, 250, 0);
  const TColor colour = render::kCreditColor;
  const std::uint16_t text = To565(RedOf(colour), GreenOf(colour), BlueOf(colour));
  int left = 800, top = 600, right = -1, bottom = -1, inColour = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const std::uint16_t p = surface.Row(y)[x];
      if (p == bright) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
      if (p == text) ++inColour;
    }
  }
  // Everything that is not the picture is the credit box, in the top-right corner.
  EXPECT_EQ(left, render::kCreditLeft);
  EXPECT_EQ(top, render::kCreditTop);
  EXPECT_LT(right, 799) << "the credit box runs into the screen's edge";
  EXPECT_LT(bottom, 30);
  EXPECT_GT(inColour, 50) << "too few pixels in the credit line's colour";
  // Opaque and black beneath the text: the box's corners hold no picture.
  EXPECT_EQ(surface.Row(top)[left], 0);
  EXPECT_EQ(surface.Row(bottom)[right], 0);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      ASSERT_NE(surface.Row(y)[x], bright) << "the picture shows through at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace platform::win32
