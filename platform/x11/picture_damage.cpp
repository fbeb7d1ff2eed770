#include "platform/x11/picture_damage.h"

#include <algorithm>
#include <cstring>

namespace platform::x11 {

TPictureDamage::TPictureDamage(int width, int height)
    : width_(width),
      height_(height),
      across_((width + kTile - 1) / kTile),
      down_((height + kTile - 1) / kTile),
      last_(static_cast<std::size_t>(width) * height, 0),
      changed_(static_cast<std::size_t>(across_) * down_, 1) {}

// Row by row, each row compared with the last in tile-wide pieces of fixed size (which compilers
// compare inline, without a call), then kept.
int TPictureDamage::Update(const TSurfaceMemory& picture) {
  std::fill(changed_.begin(), changed_.end(), all_ ? 1 : 0);
  const int whole = width_ / kTile;  // the columns of tiles of full width
  const auto rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint16_t);
  for (int y = 0; y < height_; ++y) {
    const std::uint16_t* now = picture.Row(y);
    std::uint16_t* before = last_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    std::uint8_t* changed = changed_.data() + static_cast<std::ptrdiff_t>(y / kTile) * across_;
    if (!all_) {
      for (int column = 0; column < whole; ++column) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(column) * kTile;
        if (changed[column] == 0 &&
            std::memcmp(now + at, before + at, kTile * sizeof(std::uint16_t)) != 0) {
          changed[column] = 1;
        }
      }
      if (whole < across_) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(whole) * kTile;
        const auto bytes = static_cast<std::size_t>(width_ - whole * kTile) * sizeof(std::uint16_t);
        if (std::memcmp(now + at, before + at, bytes) != 0) changed[whole] = 1;
      }
    }
    std::memcpy(before, now, rowBytes);
  }
  all_ = false;
  return static_cast<int>(std::count(changed_.begin(), changed_.end(), std::uint8_t{1}));
}

}  // namespace platform::x11
