/*
 * Converts a 5-6-5 picture to 16 or 32 bit window pixels, scaled to its placement. The constructor
 * works out what depends only on format and placement: a table per colour channel, the picture
 * column and row behind each window pixel, and the window edges of the damage tiles. Draw and
 * DrawChanged both go through DrawAs, which gathers the runs to write and has DrawSpan convert
 * them. Drawing reuses scratch members although the methods are const, so one scaler must not draw
 * on two threads at once.
 */
#include "platform/x11/picture_scaler.h"

#include <algorithm>
#include <cstring>

#include "simd/widen_xrgb.h"

namespace platform::x11 {
namespace {

// A channel of `bits` bits as a byte, its top bits repeated below it (so that full scale stays
// full scale), then fitted to the width of `mask` and placed there.
std::uint32_t Widen(unsigned value, int bits, unsigned long mask) {
  // Five bits: 31 gives 248 | 7 = 255. Six bits: 63 gives 252 | 3 = 255.
  const unsigned byte = (value << (8 - bits) | value >> (2 * bits - 8)) & 0xFF;
  int shift = 0;
  int width = 0;
  // Without the test for zero an empty mask would loop for ever; as it is, its width stays 0 and
  // the result is 0.
  while (mask != 0 && (mask & 1UL) == 0) {
    mask >>= 1;
    ++shift;
  }
  while ((mask & 1UL) != 0) {
    mask >>= 1;
    ++width;
  }
  // For mask 0x07E0 the shift is 5 and the width 6: byte 255 becomes 255 >> 2 = 63, and 63 << 5
  // fills the mask.
  const unsigned fitted = width >= 8 ? byte << (width - 8) : byte >> (8 - width);
  return static_cast<std::uint32_t>(fitted) << shift;
}

}  // namespace

// The drawing code writes whole 16 or 32 bit units, so other pixel sizes are refused; a channel
// without a mask would come out as 0.
bool TPixelFormat::Drawable() const {
  return RedMask != 0 && GreenMask != 0 && BlueMask != 0 &&
         (BitsPerPixel == 16 || BitsPerPixel == 32);
}

bool TPixelFormat::Is565() const {
  return BitsPerPixel == 16 && RedMask == 0xF800 && GreenMask == 0x07E0 && BlueMask == 0x001F;
}

TPictureScaler::TPictureScaler(const TPixelFormat& format, const TPicturePlacement& placement,
                               simd::TKernelSet kernels)
    : kernels_(kernels),
      bytesPerPixel_(format.BitsPerPixel / 8),
      sameWidth_(placement.Picture.Width() == placement.PictureWidth),
      xrgb_(format.BitsPerPixel == 32 && format.RedMask == 0xFF0000 &&
            format.GreenMask == 0x00FF00 && format.BlueMask == 0x0000FF) {
  for (unsigned v = 0; v < 32; ++v) {
    red_[v] = Widen(v, 5, format.RedMask);
    blue_[v] = Widen(v, 5, format.BlueMask);
  }
  for (unsigned v = 0; v < 64; ++v) green_[v] = Widen(v, 6, format.GreenMask);
  const TRect& shown = placement.Picture;
  // Entry 0 belongs to the left edge of the shown picture, not of the window, so all later
  // columns, rows and tile edges count from the picture's corner.
  for (int x = shown.Left; x < shown.Right; ++x) {
    sourceColumn_.push_back(placement.ToPicture({x, shown.Top}).X);
  }
  // The stretch kernel is used only where the columns start inside the picture and each step
  // repeats a pixel or moves on by one; a step of 2 skips a pixel and leaves the work to the plain
  // loop.
  enlarged_ = !sourceColumn_.empty() && sourceColumn_.front() >= 0;
  for (std::size_t x = 1; x < sourceColumn_.size(); ++x) {
    const std::int32_t step = sourceColumn_[x] - sourceColumn_[x - 1];
    enlarged_ = enlarged_ && (step == 0 || step == 1);
  }
  if (enlarged_) {
    widened_.resize(static_cast<std::size_t>(placement.PictureWidth) + simd::kStretchScratchSlack);
  }
  for (int y = shown.Top; y < shown.Bottom; ++y) {
    sourceRow_.push_back(placement.ToPicture({shown.Left, y}).Y);
  }
  // Both mappings never go back, so a tile's window pixels are a rectangle, which may be empty
  // where the picture is shown smaller.
  const auto boundaries = [](const auto& sources, int pictureSize) {
    // Gives one edge more than there are tiles, so tile i spans first[i] to first[i + 1]. With
    // 16-pixel tiles, a picture size of 48 and sources 0 and 40, the edges are 0, 1, 1, 2: the
    // middle tile is empty.
    std::vector<int> first;
    for (int start = 0; start < pictureSize; start += TPictureDamage::kTile) {
      first.push_back(static_cast<int>(std::lower_bound(sources.begin(), sources.end(), start) -
                                       sources.begin()));
    }
    first.push_back(static_cast<int>(sources.size()));
    return first;
  };
  tileLeft_ = boundaries(sourceColumn_, placement.PictureWidth);
  tileTop_ = boundaries(sourceRow_, placement.PictureHeight);
}

// The target is where the shown picture's top left pixel goes, and the pitch is in bytes.
void TPictureScaler::Draw(const TSurfaceMemory& picture, std::byte* target,
                          std::ptrdiff_t pitch) const {
  if (bytesPerPixel_ == 4) {
    DrawAs<std::uint32_t>(picture, target, pitch, nullptr, nullptr);
  } else {
    DrawAs<std::uint16_t>(picture, target, pitch, nullptr, nullptr);
  }
}

// Rectangles are appended to `drawn`, which is not cleared here, and are relative to the shown
// picture's corner. The damage must be for a picture of the same size, as its tiles are looked up
// by the same column and row.
void TPictureScaler::DrawChanged(const TSurfaceMemory& picture, std::byte* target,
                                 std::ptrdiff_t pitch, const TPictureDamage& damage,
                                 std::vector<TRect>& drawn) const {
  if (bytesPerPixel_ == 4) {
    DrawAs<std::uint32_t>(picture, target, pitch, &damage, &drawn);
  } else {
    DrawAs<std::uint16_t>(picture, target, pitch, &damage, &drawn);
  }
}

// Row of tiles by row of tiles: the runs of changed tiles (all of them without `damage`), then
// each window row's part in them, converted from its picture row or copied from the window row
// above where that shows the same picture row.
template <class TOut>
void TPictureScaler::DrawAs(const TSurfaceMemory& picture, std::byte* target, std::ptrdiff_t pitch,
                            const TPictureDamage* damage, std::vector<TRect>* drawn) const {
  const int across = static_cast<int>(tileLeft_.size()) - 1;
  const int down = static_cast<int>(tileTop_.size()) - 1;
  const auto changed = [damage](int column, int row) {
    return damage == nullptr || damage->Changed(column, row);
  };
  for (int band = 0; band < down; ++band) {
    const int top = tileTop_[static_cast<std::size_t>(band)];
    const int bottom = tileTop_[static_cast<std::size_t>(band) + 1];
    if (top == bottom) continue;
    runs_.clear();
    for (int column = 0; column < across;) {
      if (!changed(column, band)) {
        ++column;
        continue;
      }
      // Neighbouring changed tiles join into one run, so they cost one span per row and one
      // rectangle.
      int end = column + 1;
      while (end < across && changed(end, band)) ++end;
      const int left = tileLeft_[static_cast<std::size_t>(column)];
      const int right = tileLeft_[static_cast<std::size_t>(end)];
      if (right > left) {
        runs_.emplace_back(left, right);
        if (drawn != nullptr) drawn->push_back({left, top, right, bottom});
      }
      column = end;
    }
    for (int y = top; y < bottom; ++y) {
      std::byte* row = target + static_cast<std::ptrdiff_t>(y) * pitch;
      // Tile edges are found by source row, so rows showing the same picture row share a band. The
      // row above has therefore already been written in these same runs.
      const bool repeated = y > top && sourceRow_[static_cast<std::size_t>(y)] ==
                                           sourceRow_[static_cast<std::size_t>(y) - 1];
      for (const auto& [left, right] : runs_) {
        if (repeated) {
          const auto offset = static_cast<std::ptrdiff_t>(left) * sizeof(TOut);
          std::memcpy(row + offset, row - pitch + offset,
                      static_cast<std::size_t>(right - left) * sizeof(TOut));
        } else {
          DrawSpan(picture.Row(sourceRow_[static_cast<std::size_t>(y)]),
                   reinterpret_cast<TOut*>(row), left, right);
        }
      }
    }
  }
}

template <class TOut>
void TPictureScaler::DrawSpan(const std::uint16_t* in, TOut* out, int left, int right) const {
  const std::int32_t* columns = sourceColumn_.data() + left;
  const int count = right - left;
  // The pointer already stands at the span's first source pixel, hence the subtraction in the last
  // loop: columns 3, 3, 4 read from[0], from[0], from[1]. The span must not be empty, which DrawAs
  // ensures.
  const std::uint16_t* from = in + columns[0];
  TOut* to = out + left;
  if constexpr (sizeof(TOut) == 4) {
    if (xrgb_ && sameWidth_) {
      simd::WidenRowToXrgb(kernels_, from, count, to);
      return;
    }
    if (xrgb_ && enlarged_) {
      simd::StretchRowToXrgb(kernels_, from, columns, count, to, widened_.data());
      return;
    }
  }
  for (int x = 0; x < count; ++x) to[x] = static_cast<TOut>(Pixel(from[columns[x] - columns[0]]));
}

}  // namespace platform::x11
