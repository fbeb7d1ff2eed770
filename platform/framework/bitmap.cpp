/*
 * Keeps a 24-bit image in one block of memory and fills or copies rectangles in it. The setters
 * for format, width and height each rebuild the block, so they belong before any drawing. The
 * canvas clips its work to the image and reaches the pixels row by row through ScanLine, which
 * checks the format and the row index.
 */
#include "platform/framework/bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/framework/errors.h"

namespace platform {

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format != TPixelFormat::pf24bit) throw EPlatformError("Only 24-bit images are supported");
  format_ = format;
  Reallocate();
}

void TBitmap::SetWidth(int width) {
  if (width < 0) throw EPlatformError("Invalid image width");
  width_ = width;
  Reallocate();
}

void TBitmap::SetHeight(int height) {
  if (height < 0) throw EPlatformError("Invalid image height");
  height_ = height;
  Reallocate();
}

// Runs after every accepted setter call, so even setting an unchanged width blacks out the image.
void TBitmap::Reallocate() {
  // Rounds up to a multiple of four: 5 pixels take 15 bytes, 15 + 3 = 18, and clearing the low two
  // bits leaves 16.
  rowBytes_ = (static_cast<std::size_t>(width_) * 3 + 3) & ~static_cast<std::size_t>(3);
  // A new image starts black, like a freshly created device-independent bitmap.
  pixels_.assign(rowBytes_ * static_cast<std::size_t>(height_), 0);
}

std::uint8_t* TBitmap::ScanLine(int row) {
  return const_cast<std::uint8_t*>(static_cast<const TBitmap&>(*this).ScanLine(row));
}

const std::uint8_t* TBitmap::ScanLine(int row) const {
  if (format_ != TPixelFormat::pf24bit) throw EPlatformError("Image has no pixel format");
  if (row < 0 || row >= height_) throw EPlatformError("Scan line index out of range");
  return pixels_.data() + rowBytes_ * static_cast<std::size_t>(row);
}

void TBitmapCanvas::FillRect(const TRect& rect) {
  const int left = std::max(rect.Left, 0);
  const int right = std::min(rect.Right, owner_.Width());
  const int top = std::max(rect.Top, 0);
  const int bottom = std::min(rect.Bottom, owner_.Height());
  // An inverted span must stop here, as its negative width would become a huge size_t; an inverted
  // height merely runs the loop zero times.
  if (left >= right) return;
  const std::uint8_t bgr[3] = {BlueOf(Brush.Color), GreenOf(Brush.Color), RedOf(Brush.Color)};
  const std::size_t bytes = static_cast<std::size_t>(right - left) * 3;
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* span = owner_.ScanLine(y) + left * 3;
    if (bgr[0] == bgr[1] && bgr[1] == bgr[2]) {
      // Black (every image is cleared with it) and greys: one byte value, one call per row.
      std::memset(span, bgr[0], bytes);
    } else {
      std::memcpy(span, bgr, 3);
      // The filled part doubles with each copy.
      for (std::size_t done = 3; done < bytes; done *= 2) {
        // For 10 pixels the copies are 3, 6, 12 and then the 6 bytes left; no copy is longer than
        // done, so source and target never overlap.
        std::memcpy(span + done, span, std::min(done, bytes - done));
      }
    }
  }
}

void TBitmapCanvas::Draw(int x, int y, const TBitmap& source) {
  const int left = std::max(x, 0);
  const int right = std::min(x + source.Width(), owner_.Width());
  const int top = std::max(y, 0);
  const int bottom = std::min(y + source.Height(), owner_.Height());
  if (left >= right) return;
  const std::size_t bytes = static_cast<std::size_t>(right - left) * 3;
  for (int row = top; row < bottom; ++row) {
    // With x = -10, left is 0 and reading starts 10 pixels, or 30 bytes, into the source row.
    // memmove allows for the overlap within a row when an image is drawn onto itself.
    std::memmove(owner_.ScanLine(row) + left * 3, source.ScanLine(row - y) + (left - x) * 3, bytes);
  }
}

}  // namespace platform
