/*
 * Converts between logical coordinates, buffer pixels and the picture's pixels. BufferGeometryFor
 * takes a logical size to a buffer's, and PointerToPicture uses the ratio of the two to bring a
 * pointer into the buffer before the placement maps it to the picture.
 */
#include "platform/wayland/wayland_layout.h"

#include <algorithm>
#include <cmath>

namespace platform::wayland {

std::optional<std::size_t> PictureOutput(std::span<const TOutputArea> outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (outputs[i].X == 0 && outputs[i].Y == 0) return i;
  }
  if (outputs.empty()) return std::nullopt;
  return 0;
}

TBufferGeometry BufferGeometryFor(int logicalWidth, int logicalHeight, int outputScale,
                                  int preferredScale120) {
  // The protocol's rounding of a fractional scale: half away from zero.
  if (preferredScale120 > 0 && preferredScale120 % 120 != 0) {
    // At 150, a scale of 1.25, a logical width of 1366 gives 1707.5 and so 1708 pixels.
    const auto scaled = [&](int logical) {
      return static_cast<int>(
          std::lround(static_cast<double>(logical) * preferredScale120 / 120.0));
    };
    return {scaled(logicalWidth), scaled(logicalHeight), 1, true};
  }
  // A preferred 240 is a whole 2 and wins over the output's scale; 0 means no preference.
  const int scale = preferredScale120 > 0 ? preferredScale120 / 120 : std::max(outputScale, 1);
  return {logicalWidth * scale, logicalHeight * scale, scale, false};
}

TPoint PointerToPicture(double x, double y, const TOutputArea& on, const TOutputArea& picture,
                        const TBufferGeometry& pictureGeometry,
                        const TPicturePlacement& placement) {
  // From the picture output's corner, in its buffer's pixels.
  const double perLogicalX =
      picture.Width > 0 ? static_cast<double>(pictureGeometry.Width) / picture.Width : 1.0;
  const double perLogicalY =
      picture.Height > 0 ? static_cast<double>(pictureGeometry.Height) / picture.Height : 1.0;
  const double bufferX = (on.X - picture.X + x) * perLogicalX;
  const double bufferY = (on.Y - picture.Y + y) * perLogicalY;
  // Floor, not a plain cast, which would pull -0.5 to 0 and so onto the picture's output.
  return placement.ToPicture(
      {static_cast<int>(std::floor(bufferX)), static_cast<int>(std::floor(bufferY))});
}

}  // namespace platform::wayland
