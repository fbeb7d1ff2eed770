/*
 * Converts and scales picture rows through tables that the constructor builds once: a colour table
 * for each channel, the picture column behind each window column, and the first window row of each
 * picture row. Draw and DrawChanged choose the output type by pixel size and share DrawAs, which
 * finds the runs to draw, converts them once and copies them into the repeated rows. The const
 * methods overwrite runs_ and widened_ as scratch, so two draws must not use one scaler at the
 * same time.
 */
#include "platform/picture/picture_scaler.h"

#include <algorithm>
#include <cstring>

#include "simd/widen_xrgb.h"

namespace platform::picture {
namespace {

// A channel of `bits` bits as a byte, its top bits repeated below it (so that full scale stays
// full scale), then fitted to the width of `mask` and placed there.
std::uint32_t Widen(unsigned value, int bits, unsigned long mask) {
  // With 5 bits the shifts are 3 and 2: 16 becomes 128 | 4 = 132, and 31 becomes 248 | 7 = 255.
  const unsigned byte = (value << (8 - bits) | value >> (2 * bits - 8)) & 0xFF;
  int shift = 0;
  int width = 0;
  // Without the test for zero, an empty mask would keep this loop going for ever.
  while (mask != 0 && (mask & 1UL) == 0) {
    mask >>= 1;
    ++shift;
  }
  while ((mask & 1UL) != 0) {
    mask >>= 1;
    ++width;
  }
  // For the mask 0xF800, width is 5 and shift 11, so a byte of 132 is cut to 16 and placed at bit
  // 11.
  const unsigned fitted = width >= 8 ? byte << (width - 8) : byte >> (8 - width);
  return static_cast<std::uint32_t>(fitted) << shift;
}

}  // namespace

TPictureScaler::TPictureScaler(const TPixelFormat& format, const TPicturePlacement& placement)
    : bytesPerPixel_(format.BitsPerPixel / 8),
      sameWidth_(placement.Picture.Width() == placement.PictureWidth),
      xrgb_(format.IsXrgb()) {
  for (unsigned v = 0; v < 32; ++v) {
    red_[v] = Widen(v, 5, format.RedMask);
    blue_[v] = Widen(v, 5, format.BlueMask);
  }
  for (unsigned v = 0; v < 64; ++v) green_[v] = Widen(v, 6, format.GreenMask);
  const TRect& shown = placement.Picture;
  for (int x = shown.Left; x < shown.Right; ++x) {
    sourceColumn_.push_back(placement.ToPicture({x, shown.Top}).X);
  }
  // Source columns 0, 0, 1, 2 count as enlarged; 0, 2, 4 skip a column, which leaves the row to
  // the plain loop in DrawSpan.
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
  // Both mappings never go back, so a tile's window pixels are a rectangle, and so are a picture
  // row's; either may be empty where the picture is shown smaller.
  const auto boundaries = [](const auto& sources, int pictureSize, int step) {
    // Sources 0, 0, 1, 2, 2 with a step of 1 give 0, 2, 3, 5: picture row 1 fills window rows 2 up
    // to 3. Shrunk sources 0, 2 over four rows give 0, 1, 1, 2, 2, where equal neighbours mark a
    // row that is not shown.
    std::vector<int> first;
    for (int start = 0; start < pictureSize; start += step) {
      first.push_back(static_cast<int>(std::lower_bound(sources.begin(), sources.end(), start) -
                                       sources.begin()));
    }
    first.push_back(static_cast<int>(sources.size()));
    return first;
  };
  tileLeft_ = boundaries(sourceColumn_, placement.PictureWidth, TPictureDamage::kTile);
  rowFirst_ = boundaries(sourceRow_, placement.PictureHeight, 1);
}

void TPictureScaler::Draw(const TSurfaceMemory& picture, std::byte* target, std::ptrdiff_t pitch,
                          simd::TKernelSet kernels) const {
  // The else branch takes any other size as 2 bytes, which holds because the format must be
  // drawable.
  if (bytesPerPixel_ == 4) {
    DrawAs<std::uint32_t>(picture, target, pitch, nullptr, kernels);
  } else {
    DrawAs<std::uint16_t>(picture, target, pitch, nullptr, kernels);
  }
}

void TPictureScaler::DrawChanged(const TSurfaceMemory& picture, std::byte* target,
                                 std::ptrdiff_t pitch, const TPictureDamage& damage,
                                 std::vector<TRect>& drawn, simd::TKernelSet kernels) const {
  // Rectangles go by whole tiles but drawing by the finer pieces, so a rectangle can cover pixels
  // that are not written now. The target must therefore still hold the previous frame.
  ChangedRectangles(damage, drawn);
  if (bytesPerPixel_ == 4) {
    DrawAs<std::uint32_t>(picture, target, pitch, &damage, kernels);
  } else {
    DrawAs<std::uint16_t>(picture, target, pitch, &damage, kernels);
  }
}

void TPictureScaler::ChangedRectangles(const TPictureDamage& damage,
                                       std::vector<TRect>& drawn) const {
  for (int band = 0; band < damage.Down(); ++band) {
    const int top = WindowRow(band * TPictureDamage::kTile);
    const int bottom = WindowRow((band + 1) * TPictureDamage::kTile);
    if (top == bottom) continue;
    FindRuns([&damage, band](int column) { return damage.Changed(column, band); });
    for (const auto& [left, right] : runs_) drawn.push_back({left, top, right, bottom});
  }
}

template <class TChanged>
void TPictureScaler::FindRuns(const TChanged& changed) const {
  // tileLeft_ has one entry more than there are tile columns, so a run that reaches the last tile
  // can still look up its right edge.
  const int across = static_cast<int>(tileLeft_.size()) - 1;
  runs_.clear();
  for (int column = 0; column < across;) {
    if (!changed(column)) {
      ++column;
      continue;
    }
    int end = column + 1;
    while (end < across && changed(end)) ++end;
    const int left = tileLeft_[static_cast<std::size_t>(column)];
    const int right = tileLeft_[static_cast<std::size_t>(end)];
    // Changed tiles may have no window column when the picture is shrunk. DrawSpan reads its first
    // column unasked, so an empty run must not get there.
    if (right > left) runs_.emplace_back(left, right);
    column = end;
  }
}

int TPictureScaler::WindowRow(int y) const {
  const int height = static_cast<int>(rowFirst_.size()) - 1;
  // The last band may be cut short, so its end can lie past the picture; the clamp turns that into
  // the end entry.
  return rowFirst_[static_cast<std::size_t>(std::min(y, height))];
}

// Picture row by picture row: the runs of its pieces that changed (all of them without `damage`),
// converted into the first window row that shows it and copied into the others.
template <class TOut>
void TPictureScaler::DrawAs(const TSurfaceMemory& picture, std::byte* target, std::ptrdiff_t pitch,
                            const TPictureDamage* damage, simd::TKernelSet kernels) const {
  const int height = static_cast<int>(rowFirst_.size()) - 1;
  for (int y = 0; y < height; ++y) {
    const int first = WindowRow(y);
    const int end = WindowRow(y + 1);
    if (first == end) continue;
    FindRuns(
        [damage, y](int column) { return damage == nullptr || damage->PieceChanged(column, y); });
    std::byte* row = target + static_cast<std::ptrdiff_t>(first) * pitch;
    for (const auto& [left, right] : runs_) {
      DrawSpan(picture.Row(y), reinterpret_cast<TOut*>(row), left, right, kernels);
    }
    for (int repeat = first + 1; repeat < end; ++repeat) {
      std::byte* copy = target + static_cast<std::ptrdiff_t>(repeat) * pitch;
      for (const auto& [left, right] : runs_) {
        // Only the runs are copied, as the pixels between them were not drawn in this pass.
        const auto offset = static_cast<std::ptrdiff_t>(left) * sizeof(TOut);
        std::memcpy(copy + offset, row + offset,
                    static_cast<std::size_t>(right - left) * sizeof(TOut));
      }
    }
  }
}

template <class TOut>
void TPictureScaler::DrawSpan(const std::uint16_t* in, TOut* out, int left, int right,
                              simd::TKernelSet kernels) const {
  const std::int32_t* columns = sourceColumn_.data() + left;
  const int count = right - left;
  // The input starts at the run's first picture column, so the loop below subtracts it: columns 8,
  // 8, 9 read from[0], from[0], from[1].
  const std::uint16_t* from = in + columns[0];
  TOut* to = out + left;
  if constexpr (sizeof(TOut) == 4) {
    // Tested before enlarged_, since steps of 1 satisfy that as well and equal widths need no
    // stretching.
    if (xrgb_ && sameWidth_) {
      simd::WidenRowToXrgb(kernels, from, count, to);
      return;
    }
    if (xrgb_ && enlarged_) {
      simd::StretchRowToXrgb(kernels, from, columns, count, to, widened_.data());
      return;
    }
  }
  for (int x = 0; x < count; ++x) to[x] = static_cast<TOut>(Pixel(from[columns[x] - columns[0]]));
}

}  // namespace platform::picture
