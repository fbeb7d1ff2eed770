// Which tiles of the saver's picture changed since the last frame seen, so that the framebuffer
// sends only those, and which pieces of a row (a tile's width) changed, so that it converts and
// scales only those. About half of the picture's tiles keep their pixels from
// one frame to the next (black, mostly), and where the picture is shown large each one left out
// spares writing its many window pixels twice: once by this process, once by the server.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/framework/surface_memory.h"
#include "simd/changed_pieces.h"
#include "simd/kernel_set.h"

namespace platform::picture {

class TPictureDamage {
 public:
  // Square tiles of this many picture pixels a side; those at the right and bottom edges may be
  // cut short.
  static constexpr int kTile = simd::kPiecePixels;

  // For pictures of width x height.
  TPictureDamage(int width, int height);

  int Across() const { return across_; }
  int Down() const { return down_; }
  // The next Update reports every tile changed, whatever it finds (the window lost its contents).
  void MarkAll() { all_ = true; }
  // Compares `picture` (of the size given) with the last one seen, piece by piece, with the
  // kernels of `kernels`, and keeps it; returns how many tiles changed.
  int Update(const TSurfaceMemory& picture, simd::TKernelSet kernels);
  // Whether tile (column, row) changed at the last Update.
  bool Changed(int column, int row) const {
    return changed_[static_cast<std::size_t>(row) * across_ + column] != 0;
  }
  // Whether the piece of picture row y in tile column `column` changed at the last Update.
  bool PieceChanged(int column, int y) const {
    return pieces_[static_cast<std::size_t>(y) * across_ + column] != 0;
  }

 private:
  int width_;
  int height_;
  int across_;
  int down_;
  bool all_ = true;
  std::vector<std::uint16_t> last_;
  std::vector<std::uint8_t> changed_;
  std::vector<std::uint8_t> pieces_;
};

}  // namespace platform::picture
