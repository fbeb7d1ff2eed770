// The geometry of the saver's surfaces on a Wayland compositor's outputs, kept apart from the
// protocol so that it can be tested with tables: which output shows the picture, how large a
// surface's buffer is at the output's scale, and where a pointer on any output lies in the
// picture's own pixels.
#pragma once

#include <optional>
#include <span>

#include "platform/contract/screen_placement.h"

namespace platform::wayland {

// An output as the compositor describes it, in its logical (scaled) coordinates.
struct TOutputArea {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

// The output that shows the picture: the one at the logical origin, else the first of `outputs`
// (in the order the compositor announced them). Empty when there is none.
std::optional<std::size_t> PictureOutput(std::span<const TOutputArea> outputs);

// A surface's buffer for a logical size at the output's scale: the size in buffer pixels, and
// how the compositor is told to map it back. A whole scale goes as the buffer's scale; a
// fractional one (in 120ths, as the compositor prefers it) as a viewport of the logical size.
struct TBufferGeometry {
  int Width = 0;
  int Height = 0;
  int BufferScale = 1;             // wl_surface.set_buffer_scale
  bool ViewportToLogical = false;  // wp_viewport.set_destination(logical size)
  bool operator==(const TBufferGeometry&) const = default;
};
TBufferGeometry BufferGeometryFor(int logicalWidth, int logicalHeight, int outputScale,
                                  int preferredScale120);

// A pointer at (x, y) on a surface of `on` (surface-local logical coordinates), in the pixels of
// the picture shown by `placement` in the buffer of `pictureGeometry` on the output `picture`.
// Off the picture's output it lies beyond the picture's edges, so that a move from one output to
// another counts its true length.
TPoint PointerToPicture(double x, double y, const TOutputArea& on, const TOutputArea& picture,
                        const TBufferGeometry& pictureGeometry, const TPicturePlacement& placement);

}  // namespace platform::wayland
