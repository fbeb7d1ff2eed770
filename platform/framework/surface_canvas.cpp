#include "platform/framework/surface_canvas.h"

#include <algorithm>
#include <cstdint>

#include "platform/framework/backend/display_device.h"
#include "simd/pixel_565.h"
#include "simd/prefetch.h"
#include "simd/stretch_doubled.h"

namespace platform {
namespace {

std::uint16_t PixelTo565(const std::uint8_t* bgr) {
  return To565(bgr[2], bgr[1], bgr[0]);
}

}  // namespace

void TSurfaceCanvas::StretchDraw(const TRect& dest, const TBitmap& source,
                                 simd::TKernelSet kernels) {
  const TSurfaceMemory& surface = Surface();
  if (surface.Xrgb != nullptr) {
    StretchDrawAs<std::uint32_t>(dest, source, kernels, surface);
  } else {
    StretchDrawAs<std::uint16_t>(dest, source, kernels, surface);
  }
}

template <class TPixel>
void TSurfaceCanvas::StretchDrawAs(const TRect& dest, const TBitmap& source,
                                   simd::TKernelSet kernels, const TSurfaceMemory& surface) {
  const auto rowOf = [&surface](int y) { return surface.RowOf<TPixel>(y); };
  if (dest.Width() <= 0 || dest.Height() <= 0 || source.Width() == 0 || source.Height() == 0) {
    return;
  }
  const bool inside = dest.Left >= 0 && dest.Top >= 0 && dest.Right <= surface.Width &&
                      dest.Bottom <= surface.Height;
  if (inside && dest.Width() == 2 * source.Width() && dest.Height() == 2 * source.Height()) {
    // The saver's case: every source pixel becomes exactly a 2 x 2 block.
    const int chunks = simd::chunk::Count(source.Width());
    // The same target on the same memory means the same source size, and so the same flags.
    if (surface != drawnSurface_ || dest != drawnDest_) {
      blackOnSurface_.assign(static_cast<std::size_t>(chunks) * source.Height(), 0);
      drawnSurface_ = surface;
      drawnDest_ = dest;
    }
    for (int sy = 0; sy < source.Height(); ++sy) {
      if (sy + kRowsAhead < source.Height()) {
        PrefetchRow(source, rowOf(dest.Top + 2 * (sy + kRowsAhead)) + dest.Left,
                    rowOf(dest.Top + 2 * (sy + kRowsAhead) + 1) + dest.Left, sy + kRowsAhead);
      }
      simd::StretchRowDoubled(kernels, source.ScanLine(sy), source.Width(),
                              rowOf(dest.Top + 2 * sy) + dest.Left,
                              rowOf(dest.Top + 2 * sy + 1) + dest.Left,
                              blackOnSurface_.data() + static_cast<std::size_t>(chunks) * sy);
    }
    return;
  }
  ForgetLastStretch();
  // Any other scale: nearest source pixel for each surface pixel.
  const int top = std::max(dest.Top, 0);
  const int bottom = std::min(dest.Bottom, surface.Height);
  const int left = std::max(dest.Left, 0);
  const int right = std::min(dest.Right, surface.Width);
  for (int y = top; y < bottom; ++y) {
    const int sy =
        static_cast<int>(static_cast<long long>(y - dest.Top) * source.Height() / dest.Height());
    const std::uint8_t* in = source.ScanLine(sy);
    TPixel* out = rowOf(y);
    for (int x = left; x < right; ++x) {
      const int sx =
          static_cast<int>(static_cast<long long>(x - dest.Left) * source.Width() / dest.Width());
      out[x] = simd::SurfacePixel<TPixel>(PixelTo565(in + sx * 3));
    }
  }
}

// Source row `sy` and its two surface rows, `upper` and `lower` from the stretch's left edge: all
// but the chunks left black, which stay black unless the picture grew there.
template <class TPixel>
void TSurfaceCanvas::PrefetchRow(const TBitmap& source, TPixel* upper, TPixel* lower,
                                 int sy) const {
  const int width = source.Width();
  simd::PrefetchForRead(source.ScanLine(sy), static_cast<std::size_t>(width) * 3);
  const int chunks = simd::chunk::Count(width);
  const std::uint8_t* black = blackOnSurface_.data() + static_cast<std::size_t>(chunks) * sy;
  // Rows narrower than a chunk are not the saver's; the surface is asked for by whole chunks,
  // twice a chunk's pixels in each row, a fixed size that the loop below unrolls.
  if (width < simd::chunk::kPixels) return;
  constexpr std::size_t kChunkBytes = 2 * simd::chunk::kPixels * sizeof(TPixel);
  for (int i = 0; i < chunks; ++i) {
    if (black[i] != 0) continue;
    const int x = 2 * simd::chunk::Start(i, width);
    simd::PrefetchForWrite(upper + x, kChunkBytes);
    simd::PrefetchForWrite(lower + x, kChunkBytes);
  }
}

void TSurfaceCanvas::TextOut(int x, int y, std::string_view text) {
  ForgetBlackUnder(device_.TextOut(Surface(), x, y, text, Font, Brush.Color));
}

void TSurfaceCanvas::ForgetBlackUnder(const TRect& drawn) {
  if (drawn.Width() <= 0 || drawn.Height() <= 0 || drawnSurface_.Empty()) return;
  const int sourceWidth = drawnDest_.Width() / 2;
  const int sourceHeight = drawnDest_.Height() / 2;
  const int chunks = simd::chunk::Count(sourceWidth);
  // Source rows and chunks whose 2 x 2 blocks meet the drawn box.
  const int firstRow = std::max((drawn.Top - drawnDest_.Top) / 2, 0);
  const int endRow = std::min((drawn.Bottom - drawnDest_.Top + 1) / 2, sourceHeight);
  for (int i = 0; i < chunks; ++i) {
    const int left = drawnDest_.Left + 2 * simd::chunk::Start(i, sourceWidth);
    const int right = left + 2 * std::min(sourceWidth, simd::chunk::kPixels);
    if (right <= drawn.Left || left >= drawn.Right) continue;
    for (int sy = firstRow; sy < endRow; ++sy) {
      blackOnSurface_[static_cast<std::size_t>(chunks) * sy + i] = 0;
    }
  }
}

void TSurfaceCanvas::Release() {
  device_.ReleaseCanvas();
  frameSurface_.reset();
}

const TSurfaceMemory& TSurfaceCanvas::Surface() {
  if (!frameSurface_) frameSurface_ = device_.BackSurface();
  return *frameSurface_;
}

}  // namespace platform
