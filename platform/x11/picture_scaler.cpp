#include "platform/x11/picture_scaler.h"

#include <cstring>

#include "simd/widen_xrgb.h"

namespace platform::x11 {
namespace {

// A channel of `bits` bits as a byte, its top bits repeated below it (so that full scale stays
// full scale), then fitted to the width of `mask` and placed there.
std::uint32_t Widen(unsigned value, int bits, unsigned long mask) {
  const unsigned byte = (value << (8 - bits) | value >> (2 * bits - 8)) & 0xFF;
  int shift = 0;
  int width = 0;
  while (mask != 0 && (mask & 1UL) == 0) {
    mask >>= 1;
    ++shift;
  }
  while ((mask & 1UL) != 0) {
    mask >>= 1;
    ++width;
  }
  const unsigned fitted = width >= 8 ? byte << (width - 8) : byte >> (8 - width);
  return static_cast<std::uint32_t>(fitted) << shift;
}

}  // namespace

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
  for (int x = shown.Left; x < shown.Right; ++x) {
    sourceColumn_.push_back(placement.ToPicture({x, shown.Top}).X);
  }
  enlarged_ = !sourceColumn_.empty() && sourceColumn_.front() >= 0;
  for (std::size_t x = 1; x < sourceColumn_.size(); ++x) {
    const std::int32_t step = sourceColumn_[x] - sourceColumn_[x - 1];
    enlarged_ = enlarged_ && (step == 0 || step == 1);
  }
  if (enlarged_) {
    widened_.resize(static_cast<std::size_t>(placement.PictureWidth + simd::kStretchScratchSlack));
  }
  for (int y = shown.Top; y < shown.Bottom; ++y) {
    sourceRow_.push_back(placement.ToPicture({shown.Left, y}).Y);
  }
}

void TPictureScaler::Draw(const TSurfaceMemory& picture, std::byte* target,
                          std::ptrdiff_t pitch) const {
  if (bytesPerPixel_ == 4) {
    DrawAs<std::uint32_t>(picture, target, pitch);
  } else {
    DrawAs<std::uint16_t>(picture, target, pitch);
  }
}

template <class TOut>
void TPictureScaler::DrawAs(const TSurfaceMemory& picture, std::byte* target,
                            std::ptrdiff_t pitch) const {
  const std::size_t rowBytes = sourceColumn_.size() * sizeof(TOut);
  for (std::size_t y = 0; y < sourceRow_.size(); ++y) {
    std::byte* row = target + static_cast<std::ptrdiff_t>(y) * pitch;
    if (y > 0 && sourceRow_[y] == sourceRow_[y - 1]) {
      std::memcpy(row, row - pitch, rowBytes);
      continue;
    }
    const std::uint16_t* in = picture.Row(sourceRow_[y]);
    auto* out = reinterpret_cast<TOut*>(row);
    const auto convert = [this](std::uint16_t p) { return static_cast<TOut>(Pixel(p)); };
    const int count = static_cast<int>(sourceColumn_.size());
    if (sameWidth_ && xrgb_) {
      simd::WidenRowToXrgb(kernels_, in, count, reinterpret_cast<std::uint32_t*>(row));
    } else if (xrgb_ && enlarged_) {
      simd::StretchRowToXrgb(kernels_, in, picture.Width, sourceColumn_.data(), count,
                             reinterpret_cast<std::uint32_t*>(row), widened_.data());
    } else if (sameWidth_) {
      for (std::size_t x = 0; x < sourceColumn_.size(); ++x) out[x] = convert(in[x]);
    } else {
      for (std::size_t x = 0; x < sourceColumn_.size(); ++x) out[x] = convert(in[sourceColumn_[x]]);
    }
  }
}

}  // namespace platform::x11
