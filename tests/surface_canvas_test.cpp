// The back surface's canvas skips black it has already drawn. Whatever else happened to the
// surface in between (text, direct writes, other memory, another kind of stretch), every frame
// must come out exactly as a full redraw would, on a 5-6-5 surface and on an x8r8g8b8 one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/backend/display_device.h"
#include "platform/framework/bitmap.h"
#include "platform/framework/dxdraw.h"
#include "platform/framework/graphics.h"
#include "simd/kernel_set.h"
#include "simd/pixel_565.h"

namespace {

using platform::TRect;
using platform::TSurfaceMemory;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// 0xFFFF is white in 5-6-5; SurfacePixel turns it into the surface's own format.
template <class TPixel>
constexpr TPixel kTextPixel = simd::SurfacePixel<TPixel>(0xFFFF);

// Two buffers, so that the surface can move to other memory; text is a white box, 6 pixels a
// character and 11 high.
template <class TPixel>
class MemoryDevice : public platform::TDisplayDevice {
 public:
  MemoryDevice() {
    // Neither buffer starts black, so a canvas that took new memory for black would leave 0x1234
    // showing.
    for (auto& buffer : buffers_) buffer.assign(static_cast<std::size_t>(kWidth) * kHeight, 0x1234);
  }
  // The memory is looked up on each call, so a switch of buffers shows at the next call. The pitch
  // counts pixels, not bytes.
  TSurfaceMemory BackSurface() override {
    TPixel* pixels = buffers_[current_].data();
    if constexpr (sizeof(TPixel) == 4) {
      return {.Pitch = kWidth, .Width = kWidth, .Height = kHeight, .Xrgb = pixels};
    } else {
      return {pixels, kWidth, kWidth, kHeight};
    }
  }
  // Returns the box it really painted, cut to the surface, with right and bottom exclusive.
  // Thirteen characters at (690, 3) cover columns 690 to 767 and rows 3 to 13.
  TRect TextOut(const TSurfaceMemory& surface, int x, int y, std::string_view text,
                const platform::TFont&, platform::TColor) override {
    const TRect box{std::max(x, 0), std::max(y, 0),
                    std::min(x + 6 * static_cast<int>(text.size()), kWidth),
                    std::min(y + 11, kHeight)};
    for (int row = box.Top; row < box.Bottom; ++row) {
      std::fill(surface.RowOf<TPixel>(row) + box.Left, surface.RowOf<TPixel>(row) + box.Right,
                kTextPixel<TPixel>);
    }
    return box;
  }
  void Flip(simd::TKernelSet) override {}
  // Swaps between buffers 0 and 1 without copying, so the surface then shows whatever the other
  // buffer last held.
  void UseOtherMemory() { current_ ^= 1; }
  // Returns a copy, which later drawing does not change.
  std::vector<TPixel> Pixels() { return buffers_[current_]; }

 private:
  std::vector<TPixel> buffers_[2];
  int current_ = 0;
};

// A 400 x 300 picture: black, with a green square of side `side` at (x, y).
void Paint(platform::TBitmap& picture, int x, int y, int side) {
  for (int row = 0; row < 300; ++row) {
    std::uint8_t* line = picture.ScanLine(row);
    for (int col = 0; col < 400; ++col) {
      const bool inside = col >= x && col < x + side && row >= y && row < y + side;
      line[3 * col] = 0;
      // Green runs from 40 to 239 inside the square, so none of its pixels turns black in 5-6-5,
      // and the slope gives away a shifted copy.
      line[3 * col + 1] = static_cast<std::uint8_t>(inside ? 40 + (col + row) % 200 : 0);
      line[3 * col + 2] = static_cast<std::uint8_t>(inside ? 8 : 0);
    }
  }
}

// The reference picture, built pixel by pixel with no memory of earlier frames. Each picture pixel
// fills a 2 x 2 block: surface pixel (251, 151) reads picture pixel (125, 75).
template <class TPixel>
std::vector<TPixel> FullRedraw(const platform::TBitmap& picture, bool withText) {
  std::vector<TPixel> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::uint8_t* p = picture.ScanLine(y / 2) + 3 * (x / 2);
      pixels[y * kWidth + x] = simd::SurfacePixel<TPixel>(platform::To565(p[2], p[1], p[0]));
    }
  }
  if (withText) {
    // The same box that MemoryDevice::TextOut paints for the 13 characters drawn by the test.
    for (int y = 3; y < 14; ++y) {
      for (int x = 690; x < 690 + 6 * 13; ++x) pixels[y * kWidth + x] = kTextPixel<TPixel>;
    }
  }
  return pixels;
}

// One step of the sequence: what disturbs the surface first, then the picture and text to draw.
// The square is given in picture pixels, half the surface's scale.
template <class TPixel>
struct Frame {
  std::string what;
  int squareX, squareY, squareSide;
  bool withText;
  std::function<void(MemoryDevice<TPixel>&, platform::TDXSurface&)> before;
};

template <class TPixel>
class SurfaceCanvas : public testing::Test {};
using SurfacePixels = testing::Types<std::uint16_t, std::uint32_t>;
// The whole sequence runs once with 16-bit pixels and once with 32-bit ones.
TYPED_TEST_SUITE(SurfaceCanvas, SurfacePixels);

// One surface and one canvas serve all the frames, because the skipping depends on what earlier
// frames left behind. A fresh canvas for each frame would hide stale pixels.
TYPED_TEST(SurfaceCanvas, EveryFrameEqualsAFullRedraw) {
  using TPixel = TypeParam;
  using TDevice = MemoryDevice<TPixel>;
  TDevice device;
  platform::TDXSurface surface(device);
  platform::TSurfaceCanvas& canvas = surface.Canvas();
  platform::TBitmap picture;
  picture.SetPixelFormat(platform::TPixelFormat::pf24bit);
  picture.SetWidth(400);
  picture.SetHeight(300);
  platform::TBitmap small;
  small.SetPixelFormat(platform::TPixelFormat::pf24bit);
  small.SetWidth(100);
  small.SetHeight(100);
  for (int row = 0; row < 100; ++row) std::fill_n(small.ScanLine(row), 300, 0x77);

  const auto nothing = [](TDevice&, platform::TDXSurface&) {};
  // The order matters, since each entry starts from the surface the one before it left. In the
  // fourth, the square covers surface columns 660 to 799 under the text; in the fifth, those
  // pixels must turn black again around the text and beneath its old background.
  const Frame<TPixel> frames[] = {
      {"first frame over a surface that is not black", 100, 80, 120, true, nothing},
      {"the same picture without the text", 100, 80, 120, false, nothing},
      {"the square moved: its old place turns black", 250, 150, 60, false, nothing},
      {"the text over a square at the top right", 330, 0, 70, true, nothing},
      {"the square gone from under the text", 0, 200, 10, true, nothing},
      {"after direct writes to the memory", 0, 200, 10, false,
       [](TDevice&, platform::TDXSurface& s) {
         // The memory is asked of the surface, not of the device, and every pixel is overwritten
         // with a value that is not black.
         const TSurfaceMemory memory = s.MemoryForDirectWrites();
         for (int y = 0; y < memory.Height; ++y) {
           std::fill_n(memory.RowOf<TPixel>(y), memory.Width, 0x5A5A);
         }
       }},
      {"after the surface moved to other memory", 0, 200, 10, false,
       [](TDevice& d, platform::TDXSurface&) { d.UseOtherMemory(); }},
      {"after a stretch at another scale", 0, 200, 10, false,
       [&small](TDevice&, platform::TDXSurface& s) {
         // Scales 100 x 100 up by three and leaves grey over an area that is almost wholly black
         // in the next picture, so black wrongly skipped there would show.
         s.Canvas().StretchDraw({0, 0, 300, 300}, small, simd::BestKernelSet());
       }},
  };
  for (const Frame<TPixel>& frame : frames) {
    frame.before(device, surface);
    Paint(picture, frame.squareX, frame.squareY, frame.squareSide);
    // The picture covers the whole surface, so the text has to come after it. The canvas is
    // released before the pixels are read.
    canvas.StretchDraw({0, 0, kWidth, kHeight}, picture, simd::BestKernelSet());
    if (frame.withText) canvas.TextOut(690, 3, "qvane.example");
    canvas.Release();
    // Comparing inside ASSERT_TRUE keeps 480,000 pixels out of the failure message. The first
    // wrong frame ends the test, as later ones build on it.
    ASSERT_TRUE(device.Pixels() == FullRedraw<TPixel>(picture, frame.withText)) << frame.what;
  }
}

}  // namespace
