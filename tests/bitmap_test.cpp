// Filling an image: every pixel inside the clipped rectangle takes the brush colour as blue, green,
// red, and nothing outside it changes, for one-byte colours (filled row by row) and mixed ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/framework/bitmap.h"
#include "platform/framework/graphics.h"

namespace {

using platform::TRect;

struct FillCase {
  // Becomes the end of the test's name, so it must be unique among the cases and free of spaces.
  const char* name;
  platform::TColor colour;
  TRect rect;
};

// 37 pixels take 111 bytes, one short of a multiple of four, so rows do not follow each other
// without a gap.
constexpr int kWidth = 37;  // rows padded to four bytes
constexpr int kHeight = 9;
// Differs from every byte of the colours used below, so a pixel left unfilled inside the
// rectangle, or filled outside it, cannot pass unnoticed.
constexpr std::uint8_t kBefore = 0x5A;

class FillRect : public testing::TestWithParam<FillCase> {};

TEST_P(FillRect, FillsExactlyTheClippedRectangle) {
  const FillCase& c = GetParam();
  platform::TBitmap image;
  image.SetPixelFormat(platform::TPixelFormat::pf24bit);
  image.SetWidth(kWidth);
  image.SetHeight(kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth * 3; ++x) image.ScanLine(y)[x] = kBefore;
  }
  image.Canvas().Brush.Color = c.colour;
  image.Canvas().FillRect(c.rect);
  // RGB(1, 2, 3) is expected as the bytes 3, 2, 1, so a fill that swaps red and blue fails on the
  // mixed colours; black and grey cannot show it.
  const std::uint8_t bgr[3] = {platform::BlueOf(c.colour), platform::GreenOf(c.colour),
                               platform::RedOf(c.colour)};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Right and Bottom are exclusive. The loops visit only the image's own pixels, which does
      // the clipping: {-5, -3, 99, 4} expects columns 0 to 36 of rows 0 to 3. An inverted
      // rectangle, Left 12 and Right 8, holds no x, so nothing may change.
      const bool inside =
          x >= c.rect.Left && x < c.rect.Right && y >= c.rect.Top && y < c.rect.Bottom;
      for (int b = 0; b < 3; ++b) {
        ASSERT_EQ(image.ScanLine(y)[x * 3 + b], inside ? bgr[b] : kBefore)
            << "pixel (" << x << ", " << y << ") byte " << b;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillRect,
    testing::Values(FillCase{"BlackWhole", platform::clBlack, {0, 0, kWidth, kHeight}},
                    FillCase{"GreyInside", platform::RGB(7, 7, 7), {3, 2, 20, 5}},
                    FillCase{"MixedColourOnePixel", platform::RGB(1, 2, 3), {4, 4, 5, 5}},
                    FillCase{"MixedColourOddWidth", platform::RGB(1, 2, 3), {1, 1, 36, 8}},
                    FillCase{"MixedColourClipped", platform::RGB(0, 200, 0), {-5, -3, 99, 4}},
                    FillCase{"BlackClippedBelow", platform::clBlack, {30, 6, 50, 20}},
                    FillCase{"Empty", platform::RGB(1, 2, 3), {10, 3, 10, 8}},
                    FillCase{"Inverted", platform::clBlack, {12, 3, 8, 8}},
                    FillCase{"WhollyOutside", platform::clBlack, {-9, -9, -1, -1}}),
    [](const testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

}  // namespace
