// The framebuffer's conversion and scaling against a plain reference: every window pixel of the
// picture rectangle shows the picture pixel that the plain nearest mapping gives it, its channels
// widened by repeating their top bits, at sizes that divide evenly and at sizes that do not, with
// every kernel set that this machine runs.
#include "platform/picture/picture_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "simd/kernel_set.h"

namespace platform::picture {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A channel of `bits` bits as 8 bits, then fitted to the mask's width and placed at its shift.
std::uint32_t Channel(unsigned value, int bits, unsigned long mask) {
  unsigned byte = 0;
  for (int filled = 0; filled < 8; filled += bits) byte = byte << bits | value;
  byte >>= (8 + bits - 1) / bits * bits - 8;
  int shift = 0;
  while (((mask >> shift) & 1UL) == 0) ++shift;
  int width = 0;
  while (((mask >> (shift + width)) & 1UL) != 0) ++width;
  const unsigned fitted = width >= 8 ? byte << (width - 8) : byte >> (8 - width);
  return static_cast<std::uint32_t>(fitted) << shift;
}

std::uint32_t Reference(std::uint16_t p, const TPixelFormat& f) {
  return Channel(p >> 11, 5, f.RedMask) | Channel((p >> 5) & 0x3F, 6, f.GreenMask) |
         Channel(p & 0x1F, 5, f.BlueMask);
}

struct Format {
  std::string name;
  TPixelFormat format;
};

const Format kFormats[] = {
    {"x8r8g8b8", {0xFF0000, 0x00FF00, 0x0000FF, 32}},
    {"x8b8g8r8", {0x0000FF, 0x00FF00, 0xFF0000, 32}},
    {"r10g10b10", {0x3FF00000, 0x000FFC00, 0x000003FF, 32}},
    {"r5g6b5", {0xF800, 0x07E0, 0x001F, 16}},
    {"x1r5g5b5", {0x7C00, 0x03E0, 0x001F, 16}},
};

TEST(PictureScaler, ShowsEachWindowPixelAsThePlainNearestMappingDoes) {
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  std::mt19937 random(20);
  for (std::uint16_t& p : pixels) p = static_cast<std::uint16_t>(random());
  const TSurfaceMemory picture{pixels.data(), kWidth, kWidth, kHeight};
  // Window sizes: the picture's own, twice it, and sizes that do not divide evenly, wider and
  // taller than 4:3, larger and smaller than the picture.
  const int windows[][2] = {{800, 600},   {1600, 1200}, {1366, 768},  {1920, 1080},
                            {2560, 1440}, {1280, 1024}, {3840, 2160}, {801, 601},
                            {640, 480},   {333, 777},   {7, 5}};
  for (const simd::TKernelSet kernels : simd::kAllKernelSets) {
    if (!simd::CanRun(kernels)) continue;
    for (const Format& f : kFormats) {
      const int bytes = f.format.BitsPerPixel / 8;
      for (const auto& window : windows) {
        SCOPED_TRACE(std::string(simd::KernelSetName(kernels)) + " " + f.name + " " +
                     std::to_string(window[0]) + " x " + std::to_string(window[1]));
        const TPicturePlacement placement = PlacePicture(window[0], window[1], kWidth, kHeight);
        const TRect& shown = placement.Picture;
        ASSERT_GT(shown.Width(), 0);
        // A pitch wider than the row, so that a row written past its end would be seen.
        const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(shown.Width() + 3) * bytes;
        std::vector<std::byte> target(static_cast<std::size_t>(pitch * shown.Height()),
                                      std::byte{0xA5});
        TPictureScaler(f.format, placement).Draw(picture, target.data(), pitch, kernels);
        long wrong = 0;
        long paddingTouched = 0;
        for (int y = 0; y < shown.Height(); ++y) {
          const int sy = static_cast<int>(static_cast<long long>(y) * kHeight / shown.Height());
          const std::byte* row = target.data() + y * pitch;
          for (int x = 0; x < shown.Width(); ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * kWidth / shown.Width());
            std::uint32_t got = 0;
            if (bytes == 4) {
              std::memcpy(&got, row + x * 4, 4);
            } else {
              std::uint16_t narrow = 0;
              std::memcpy(&narrow, row + x * 2, 2);
              got = narrow;
            }
            wrong += got != Reference(pixels[static_cast<std::size_t>(sy) * kWidth + sx], f.format);
          }
          for (std::ptrdiff_t b = static_cast<std::ptrdiff_t>(shown.Width()) * bytes; b < pitch;
               ++b) {
            paddingTouched += row[b] != std::byte{0xA5};
          }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(paddingTouched, 0);
      }
    }
  }
}

TEST(PictureScaler, FullScaleStaysFullScaleAndBlackStaysBlack) {
  const TPixelFormat format{0xFF0000, 0x00FF00, 0x0000FF, 32};
  std::uint16_t pixels[] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x8410};
  const TSurfaceMemory picture{pixels, 6, 6, 1};
  std::uint32_t out[6] = {};
  TPictureScaler(format, PlacePicture(6, 1, 6, 1))
      .Draw(picture, reinterpret_cast<std::byte*>(out), sizeof out, simd::TKernelSet::Portable);
  EXPECT_EQ(out[0], 0xFFFFFFu);
  EXPECT_EQ(out[1], 0x000000u);
  EXPECT_EQ(out[2], 0xFF0000u);
  EXPECT_EQ(out[3], 0x00FF00u);
  EXPECT_EQ(out[4], 0x0000FFu);
  EXPECT_EQ(out[5], 0x848284u);  // the top bits repeated below: 10000 -> 10000100
}

TEST(PixelFormat, DrawableOnlyInTrueColourAt16Or32Bits) {
  EXPECT_TRUE((TPixelFormat{0xF800, 0x07E0, 0x001F, 16}.Is565()));
  EXPECT_FALSE((TPixelFormat{0xF800, 0x07E0, 0x001F, 32}.Is565()));
  EXPECT_FALSE((TPixelFormat{0x7C00, 0x03E0, 0x001F, 16}.Is565()));
  EXPECT_TRUE((TPixelFormat{0xFF0000, 0xFF00, 0xFF, 32}.Drawable()));
  EXPECT_FALSE((TPixelFormat{0xFF0000, 0xFF00, 0xFF, 24}.Drawable()));
  EXPECT_FALSE((TPixelFormat{0, 0, 0, 8}.Drawable()));
}

}  // namespace
}  // namespace platform::picture
