// The saver's own frame composed on the Win32 back surface: the credit line that the offscreen
// tests cannot draw under Wine (they have no font there), drawn here by GDI with the saver's
// font, over a known picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "harness/saver.h"
#include "platform/win32/win32_backend.h"
#include "render/present_frame.h"
#include "testkit.h"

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
  const testkit::Screenshot shot(surface);
  const testkit::Box box = testkit::Differing(shot, bright);
  // Everything that is not the picture is the credit box, in the top-right corner.
  ASSERT_FALSE(box.Empty()) << "no credit box drawn";
  EXPECT_EQ(box.left, render::kCreditLeft);
  EXPECT_EQ(box.top, render::kCreditTop);
  EXPECT_LT(box.right, 799) << "the credit box runs into the screen's edge";
  EXPECT_LT(box.bottom, 30);
  EXPECT_GT(testkit::CountInBox(shot, box, text), 50)
      << "too few pixels in the credit line's colour";
  // Opaque and black beneath the text: the box's corners hold no picture.
  EXPECT_EQ(shot.At(box.left, box.top), 0);
  EXPECT_EQ(shot.At(box.right, box.bottom), 0);
  EXPECT_EQ(testkit::CountInBox(shot, box, bright), 0) << "the picture shows through the box";
}

}  // namespace
}  // namespace platform::win32
