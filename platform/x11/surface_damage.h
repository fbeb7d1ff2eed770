// The areas of a surface composed straight into the X image that were drawn since the image was
// last sent, kept as a grid of cells, so that the server copies those alone (docs/backends.md).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/framework/graphics.h"

namespace platform::x11 {

class TSurfaceDamage {
 public:
  // A cell: a 32-pixel chunk of the picture doubled, one picture row high.
  static constexpr int kCellWidth = 64;
  static constexpr int kCellHeight = 2;

  // For a surface of width x height, all of it to be sent.
  TSurfaceDamage(int width, int height);

  // `area` (clipped to the surface) was drawn.
  void Mark(const TRect& area);
  // All of it is to be sent (the window lost its contents, or the image is new).
  void MarkAll() { all_ = true; }
  bool All() const { return all_; }
  // Replaces `bands` with rectangles that cover the marked cells, in bands top to bottom, each
  // band's left to right and of one height (as XSetClipRectangles takes YXBanded), and forgets the
  // marks. Empty when nothing was drawn.
  void Take(std::vector<TRect>& bands);

 private:
  int width_;
  int height_;
  int across_;
  int down_;
  bool all_ = true;
  std::vector<std::uint8_t> marked_;
  std::vector<std::pair<int, int>> runs_;
  std::vector<std::pair<int, int>> bandRuns_;
};

}  // namespace platform::x11
