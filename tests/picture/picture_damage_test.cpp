// Drawing only what changed: after a frame, a picture changed in a few pixels is found changed in
// just their tiles and their rows' pieces, and drawing those alone leaves the window's image
// exactly as drawing the whole picture would, without writing outside the changed tiles.
#include "platform/picture/picture_damage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/picture/picture_scaler.h"
#include "simd/kernel_set.h"

namespace platform::picture {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kTile = TPictureDamage::kTile;

TEST(PictureDamage, FindsTheChangedTilesAndKeepsThePicture) {
  for (const simd::TKernelSet kernels : simd::kAllKernelSets) {
    if (!simd::CanRun(kernels)) continue;
    SCOPED_TRACE(simd::KernelSetName(kernels));
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0);
    const TSurfaceMemory picture{pixels.data(), kWidth, kWidth, kHeight};
    TPictureDamage damage(kWidth, kHeight);
    EXPECT_EQ(damage.Across(), 50);
    EXPECT_EQ(damage.Down(), 38);                         // the last row of tiles is half as tall
    EXPECT_EQ(damage.Update(picture, kernels), 50 * 38);  // the first: every tile
    EXPECT_EQ(damage.Update(picture, kernels), 0);
    // A tile's corners, and the short last row of tiles.
    const int changes[][2] = {{0, 0}, {kTile - 1, kTile - 1}, {kTile, 0}, {799, 599}, {400, 592}};
    for (const auto& at : changes) pixels[static_cast<std::size_t>(at[1]) * kWidth + at[0]] = 1;
    EXPECT_EQ(damage.Update(picture, kernels), 4);
    EXPECT_TRUE(damage.Changed(0, 0));
    EXPECT_TRUE(damage.Changed(1, 0));
    EXPECT_TRUE(damage.Changed(49, 37));
    EXPECT_TRUE(damage.Changed(25, 37));
    EXPECT_FALSE(damage.Changed(2, 0));
    EXPECT_FALSE(damage.Changed(0, 1));
    // Within a tile, the pieces of the rows that changed alone.
    EXPECT_TRUE(damage.PieceChanged(0, 0));
    EXPECT_TRUE(damage.PieceChanged(0, kTile - 1));
    EXPECT_FALSE(damage.PieceChanged(0, 1));
    EXPECT_FALSE(damage.PieceChanged(1, 1));
    EXPECT_EQ(damage.Update(picture, kernels), 0);  // what it saw is kept
    damage.MarkAll();
    EXPECT_EQ(damage.Update(picture, kernels), 50 * 38);
    // Rows that end in a short piece: a change in the last pixel is found, and only there.
    std::vector<std::uint16_t> narrow(37 * 3, 7);
    const TSurfaceMemory shortRows{narrow.data(), 37, 37, 3};
    TPictureDamage edge(37, 3);
    edge.Update(shortRows, kernels);
    narrow.back() = 8;
    EXPECT_EQ(edge.Update(shortRows, kernels), 1);
    EXPECT_TRUE(edge.PieceChanged(2, 2));
    EXPECT_FALSE(edge.PieceChanged(2, 1));
    EXPECT_FALSE(edge.PieceChanged(1, 2));
  }
}

TEST(PictureDamage, DrawingTheChangedTilesGivesTheWholePicturesImage) {
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  std::mt19937 random(23);
  for (std::uint16_t& p : pixels) p = static_cast<std::uint16_t>(random());
  const TSurfaceMemory picture{pixels.data(), kWidth, kWidth, kHeight};
  const TPixelFormat formats[] = {{0xFF0000, 0x00FF00, 0x0000FF, 32}, {0x7C00, 0x03E0, 0x001F, 16}};
  const int windows[][2] = {{800, 600}, {1920, 1080}, {1366, 768}, {333, 250}};
  for (const simd::TKernelSet kernels : simd::kAllKernelSets) {
    if (!simd::CanRun(kernels)) continue;
    for (const TPixelFormat& format : formats) {
      for (const auto& window : windows) {
        SCOPED_TRACE(std::string(simd::KernelSetName(kernels)) + " " +
                     std::to_string(format.BitsPerPixel) + " bits " + std::to_string(window[0]) +
                     " x " + std::to_string(window[1]));
        const TPicturePlacement placement = PlacePicture(window[0], window[1], kWidth, kHeight);
        const TRect& shown = placement.Picture;
        const TPictureScaler scaler(format, placement);
        const std::ptrdiff_t pitch =
            static_cast<std::ptrdiff_t>(shown.Width()) * format.BitsPerPixel / 8;
        const auto bytes = static_cast<std::size_t>(pitch * shown.Height());
        std::vector<std::byte> image(bytes);
        TPictureDamage damage(kWidth, kHeight);
        std::vector<TRect> drawn;
        damage.Update(picture, kernels);
        scaler.DrawChanged(picture, image.data(), pitch, damage, drawn, kernels);
        std::vector<std::byte> whole(bytes);
        scaler.Draw(picture, whole.data(), pitch, kernels);
        EXPECT_EQ(image, whole);
        // A few pixels change; what the changed tiles' rectangles do not cover is left alone.
        for (int i = 0; i < 40; ++i) {
          pixels[random() % pixels.size()] = static_cast<std::uint16_t>(random());
        }
        ASSERT_GT(damage.Update(picture, kernels), 0);
        drawn.clear();
        std::vector<std::byte> marked = image;
        const auto untouched = std::byte{0xA5};
        std::memset(marked.data(), static_cast<int>(untouched), marked.size());
        scaler.DrawChanged(picture, marked.data(), pitch, damage, drawn, kernels);
        scaler.DrawChanged(picture, image.data(), pitch, damage, drawn, kernels);
        scaler.Draw(picture, whole.data(), pitch, kernels);
        EXPECT_EQ(image, whole);
        long outside = 0;
        long covered = 0;
        for (int y = 0; y < shown.Height(); ++y) {
          for (int x = 0; x < shown.Width(); ++x) {
            bool in = false;
            for (const TRect& r : drawn) {
              in = in || (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom);
            }
            const std::size_t at = static_cast<std::size_t>(y * pitch) +
                                   static_cast<std::size_t>(x * format.BitsPerPixel / 8);
            const bool written = marked[at] != untouched || marked[at + 1] != untouched;
            outside += !in && written ? 1 : 0;
            covered += in ? 1 : 0;
          }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(covered, 0);
        EXPECT_LT(covered, shown.Width() * shown.Height() / 4);  // 40 pixels: a few tiles
      }
    }
  }
}

}  // namespace
}  // namespace platform::picture
