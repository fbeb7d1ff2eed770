// TBitmap: a device-independent image with direct row access, top-down rows padded to four
// bytes. Only the 24-bit format (blue, green, red) is supported: it is the only one the saver uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framework/graphics.h"

namespace platform {

enum class TPixelFormat { pfDevice, pf24bit };

class TBitmap;

class TBitmapCanvas {
 public:
  explicit TBitmapCanvas(TBitmap& owner) : owner_(owner) {}
  TBrush Brush;

  // Fills the rectangle (clipped to the image) with the brush colour.
  void FillRect(const TRect& rect);
  // Copies the whole of `source` with its top-left corner at (x, y), clipped to this image.
  void Draw(int x, int y, const TBitmap& source);

 private:
  TBitmap& owner_;
};

class TBitmap {
 public:
  TBitmap() : canvas_(*this) {}
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  void SetPixelFormat(TPixelFormat format);
  void SetWidth(int width);
  void SetHeight(int height);

  TPixelFormat PixelFormat() const { return format_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t RowBytes() const { return rowBytes_; }

  // Address of row `row` (0 is the top); stays valid until the size or format changes.
  std::uint8_t* ScanLine(int row);
  const std::uint8_t* ScanLine(int row) const;

  TBitmapCanvas& Canvas() { return canvas_; }

 private:
  void Reallocate();

  TPixelFormat format_ = TPixelFormat::pfDevice;
  int width_ = 0;
  int height_ = 0;
  std::size_t rowBytes_ = 0;
  std::vector<std::uint8_t> pixels_;
  TBitmapCanvas canvas_;
};

}  // namespace platform
