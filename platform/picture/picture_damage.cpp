/*
 * Compares a picture row by row with a kept copy of the last one and ORs the flags of each row's
 * pieces into those of the tiles they lie in. Both sets of flags stand until the next Update, and
 * Changed and PieceChanged read them.
 */
#include "platform/picture/picture_damage.h"

#include <algorithm>
#include <cstring>

namespace platform::picture {
// Rounding up gives a tile cut short its own flag: a width of kTile + 1 makes two across.
TPictureDamage::TPictureDamage(int width, int height)
    : width_(width),
      height_(height),
      across_((width + kTile - 1) / kTile),
      down_((height + kTile - 1) / kTile),
      last_(static_cast<std::size_t>(width) * height, 0),
      changed_(static_cast<std::size_t>(across_) * down_, 1),
      pieces_(static_cast<std::size_t>(across_) * height, 1) {}

int TPictureDamage::Update(const TSurfaceMemory& picture, simd::TKernelSet kernels) {
  // Tiles gather their rows by OR, so the old flags must go first.
  std::fill(changed_.begin(), changed_.end(), std::uint8_t{0});
  for (int y = 0; y < height_; ++y) {
    std::uint8_t* pieces = pieces_.data() + static_cast<std::ptrdiff_t>(y) * across_;
    std::uint16_t* last = last_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    if (all_) {
      // Whatever the last picture held: every piece is taken.
      std::memcpy(last, picture.Row(y), static_cast<std::size_t>(width_) * sizeof(std::uint16_t));
      std::fill(pieces, pieces + across_, std::uint8_t{1});
    } else {
      simd::TakeChangedPieces(kernels, picture.Row(y), last, width_, pieces);
    }
    std::uint8_t* tiles = changed_.data() + static_cast<std::ptrdiff_t>(y / kTile) * across_;
    for (int column = 0; column < across_; ++column) tiles[column] |= pieces[column];
  }
  all_ = false;
  // Counts flags equal to 1, so the kernels' piece flags must be 0 or 1.
  return static_cast<int>(std::count(changed_.begin(), changed_.end(), std::uint8_t{1}));
}

}  // namespace platform::picture
