/*
 * Draws frames on an offscreen 800 x 600 display and reads the 16-bit screen back. Three tests
 * write a known shade into the field's own bitmap and call PresentFrame directly, so no simulation
 * step changes the picture before it is checked. The last test runs whole ticks instead, with a
 * recorder wrapped around the display to count how often a frame asks for its surface. Show has to
 * come before the first frame in each of them. Checks on the credit line depend on a font being
 * present.
 */
#include "render/present_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "harness/saver.h"
#include "testkit.h"

namespace {

// The six green bits of a 5-6-5 pixel, left in place, so a masked pixel compares directly with a
// pure green made by To565.
constexpr std::uint16_t kGreenMask = 0x07E0;

// Writes the middle byte of each three-byte pixel and leaves the other two as they were. The
// checks for pure green therefore also rely on the field's bitmap holding zero there.
void FillPicture(platform::TBitmap& picture, std::uint8_t green) {
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) picture.ScanLine(y)[x * 3 + 1] = green;
  }
}

TEST(PresentFrame, BlackPictureShowsOnlyTheCreditLineAtTheTopRight) {
  harness::OffscreenSaver saver;
  if (!saver.backend->HasFont()) GTEST_SKIP() << "no font on this system";
  saver.Show();
  platform::TBitmap& picture = saver.form->Field.ScreenBitmap;
  FillPicture(picture, 0);
  render::PresentFrame(saver.form->MDXDraw, picture, saver.form->Field.Kernels);
  ASSERT_EQ(saver.backend->Flips(), 1);
  const auto& screen = saver.backend->Screen();
  const testkit::Screenshot shot(screen, 800);
  // The box encloses whatever is not black, and with a black picture that can be nothing but the
  // text.
  const testkit::Box text = testkit::Differing(shot, 0);
  ASSERT_FALSE(text.Empty()) << "no credit line drawn";
  EXPECT_GE(text.left, render::kCreditLeft);
  EXPECT_GE(text.top, render::kCreditTop);
  EXPECT_LT(text.right, 800);
  EXPECT_LT(text.bottom, 30);
  for (int y = text.top; y <= text.bottom; ++y) {
    for (int x = text.left; x <= text.right; ++x) {
      EXPECT_LE(shot.At(x, y) & kGreenMask, platform::To565(0, 220, 0))
          << "brighter than the font colour";
    }
  }
  // The loop above sets an upper limit that faint text would also meet, so at least one pixel must
  // reach the full colour. Red and blue of 10 each leave one step in five bits, which is why this
  // comparison is made without the mask.
  EXPECT_GT(testkit::CountInBox(shot, text, platform::To565(10, 220, 10)), 0)
      << "no pixel in the font colour";
}

TEST(PresentFrame, PictureIsDoubledConvertedAndHiddenUnderAnOpaqueCreditBox) {
  harness::OffscreenSaver saver;
  saver.Show();
  platform::TBitmap& picture = saver.form->Field.ScreenBitmap;
  FillPicture(picture, 250);
  // Picture pixel (200, 150) must fill screen columns 400 to 401 and rows 300 to 301. The
  // neighbours at column 402 and row 302 belong to the next picture pixels and stay bright, which
  // catches a shift by one.
  picture.ScanLine(150)[200 * 3 + 1] = 4;  // one odd pixel
  picture.ScanLine(299)[399 * 3 + 1] = 0;  // and the last one
  render::PresentFrame(saver.form->MDXDraw, picture, saver.form->Field.Kernels);
  const auto& screen = saver.backend->Screen();
  const std::uint16_t bright = platform::To565(0, 250, 0);
  EXPECT_EQ(screen[300 * 800 + 400], platform::To565(0, 4, 0));
  EXPECT_EQ(screen[301 * 800 + 401], platform::To565(0, 4, 0));
  EXPECT_EQ(screen[300 * 800 + 402], bright);
  EXPECT_EQ(screen[302 * 800 + 400], bright);
  EXPECT_EQ(screen[599 * 800 + 799], 0);
  EXPECT_EQ(screen[598 * 800 + 798], 0);
  // Column 797, row 597 comes from picture pixel (398, 298), so the black last pixel must not
  // spread up or left beyond its own two by two square.
  EXPECT_EQ(screen[597 * 800 + 797], bright);
  testkit::Box credit;  // empty without a font
  if (saver.backend->HasFont()) {
    // The text's cell box starts at (690, 3) and is filled black over the picture.
    credit = testkit::Differing(testkit::Screenshot(screen, 800), bright, 0, 100);
    EXPECT_EQ(credit.left, render::kCreditLeft);
    EXPECT_EQ(credit.top, render::kCreditTop);
    EXPECT_LT(credit.right, 799) << "credit box runs into the screen's edge";
    EXPECT_EQ(screen[3 * 800 + 690], 0);
    EXPECT_EQ(screen[credit.bottom * 800 + credit.right], 0);
  }
  // Outside the credit box every pixel is a pure shade of green.
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      // Both edges are inclusive. The box is left out because the credit colour has some red and
      // blue, which would fail the test for pure green.
      const bool inBox =
          x >= credit.left && x <= credit.right && y >= credit.top && y <= credit.bottom;
      if (!inBox) {
        ASSERT_EQ(screen[y * 800 + x] & ~kGreenMask, 0) << x << "," << y;
      }
    }
  }
}

TEST(PresentFrame, WithoutAFontTheFrameIsDrawnWithoutTheCreditLine) {
  harness::OffscreenSaver saver(/*withText=*/false);
  saver.Show();
  FillPicture(saver.form->Field.ScreenBitmap, 0);
  render::PresentFrame(saver.form->MDXDraw, saver.form->Field.ScreenBitmap,
                       saver.form->Field.Kernels);
  for (std::uint16_t p : saver.backend->Screen()) ASSERT_EQ(p, 0);
  // Each tick flips once. With the direct call above that makes six, so Show itself must not flip.
  for (int i = 0; i < 5; ++i) saver.Tick();
  EXPECT_EQ(saver.backend->Flips(), 6);
}

// The offscreen display, recording what each frame asks of it up to its flip.
class FrameRecorder : public platform::TDisplayDevice {
 public:
  explicit FrameRecorder(std::unique_ptr<platform::TDisplayDevice> real) : real_(std::move(real)) {}
  platform::TSurfaceMemory BackSurface() override {
    ++asks_;
    handed_ = real_->BackSurface();
    return handed_;
  }
  platform::TRect TextOut(const platform::TSurfaceMemory& surface, int x, int y,
                          std::string_view text, const platform::TFont& font,
                          platform::TColor brushColor) override {
    // Compares with the surface handed out last, so text drawn through a surface kept from an
    // earlier request is counted when the two differ.
    if (surface != handed_) ++textElsewhere;
    return real_->TextOut(surface, x, y, text, font, brushColor);
  }
  void ReleaseCanvas() override { real_->ReleaseCanvas(); }
  void Flip(simd::TKernelSet kernels) override {
    // The flip closes a frame: its count is stored and restarted before the call goes on, so any
    // later request counts towards the next frame.
    asksPerFrame.push_back(asks_);
    asks_ = 0;
    real_->Flip(kernels);
  }

  std::vector<int> asksPerFrame;
  int textElsewhere = 0;  // text drawn on other memory than the frame was handed

 private:
  std::unique_ptr<platform::TDisplayDevice> real_;
  int asks_ = 0;
  platform::TSurfaceMemory handed_;
};

class RecordingBackend : public platform::offscreen::TOffscreenBackend {
 public:
  std::unique_ptr<platform::TDisplayDevice> OpenDisplay(
      const platform::TDisplayRequest& request) override {
    auto recorder = std::make_unique<FrameRecorder>(TOffscreenBackend::OpenDisplay(request));
    // Kept for the test to read, without ownership. It is taken before the return hands the
    // recorder to the caller, and is valid only as long as that owner keeps the display.
    display = recorder.get();
    return recorder;
  }
  FrameRecorder* display = nullptr;
};

// A display may follow its window's size between frames only if a frame takes its surface once:
// composed, written on and shown in the same memory.
TEST(PresentFrame, EachFrameTakesItsSurfaceOnceAndDrawsAllOfItThere) {
  harness::Saver<RecordingBackend> saver(std::make_unique<RecordingBackend>());
  saver.Show();
  for (int i = 0; i < 3; ++i) saver.Tick();
  const FrameRecorder* display = saver.backend->display;
  ASSERT_NE(display, nullptr);
  // Comparing the whole list also checks the number of flips: three ticks must give exactly three
  // entries.
  EXPECT_EQ(display->asksPerFrame, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(display->textElsewhere, 0);
}

}  // namespace
