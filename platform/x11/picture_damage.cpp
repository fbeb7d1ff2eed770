#include "platform/x11/picture_damage.h"

#include <algorithm>
#include <cstring>

namespace platform::x11 {
namespace {

// Whether two pieces of full width hold the same pixels: four 64-bit words, compared inline (a
// call to memcmp for each piece costs more than the comparison).
bool SamePiece(const std::uint16_t* a, const std::uint16_t* b) {
  static_assert(TPictureDamage::kTile * sizeof(std::uint16_t) == 4 * sizeof(std::uint64_t));
  std::uint64_t x[4];
  std::uint64_t y[4];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}

}  // namespace

TPictureDamage::TPictureDamage(int width, int height)
    : width_(width),
      height_(height),
      across_((width + kTile - 1) / kTile),
      down_((height + kTile - 1) / kTile),
      last_(static_cast<std::size_t>(width) * height, 0),
      changed_(static_cast<std::size_t>(across_) * down_, 1),
      pieces_(static_cast<std::size_t>(across_) * height, 1) {}

// Row by row, piece by piece; a piece that changed is kept.
int TPictureDamage::Update(const TSurfaceMemory& picture) {
  std::fill(changed_.begin(), changed_.end(), std::uint8_t{0});
  const int whole = width_ / kTile;  // the columns of tiles of full width
  for (int y = 0; y < height_; ++y) {
    const std::uint16_t* now = picture.Row(y);
    std::uint16_t* before = last_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    std::uint8_t* pieces = pieces_.data() + static_cast<std::ptrdiff_t>(y) * across_;
    std::uint8_t* tiles = changed_.data() + static_cast<std::ptrdiff_t>(y / kTile) * across_;
    for (int column = 0; column < across_; ++column) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(column) * kTile;
      const auto bytes =
          column < whole ? kTile * sizeof(std::uint16_t)
                         : static_cast<std::size_t>(width_ - whole * kTile) * sizeof(std::uint16_t);
      const bool changed = column < whole ? !SamePiece(now + at, before + at)
                                          : std::memcmp(now + at, before + at, bytes) != 0;
      if (changed) std::memcpy(before + at, now + at, bytes);
      pieces[column] = changed || all_ ? 1 : 0;
      tiles[column] |= pieces[column];
    }
  }
  all_ = false;
  return static_cast<int>(std::count(changed_.begin(), changed_.end(), std::uint8_t{1}));
}

}  // namespace platform::x11
