/*
 * Collects the changed areas of a surface on a grid of cells and hands them out as few rectangles.
 * Mark may be called many times, overlaps included; Take then turns the marked cells into bands
 * and clears them, so the next Take reports only later marks.
 */
#include "platform/x11/surface_damage.h"

#include <algorithm>
#include <utility>

namespace platform::x11 {

TSurfaceDamage::TSurfaceDamage(int width, int height)
    : width_(width),
      height_(height),
      across_((width + kCellWidth - 1) / kCellWidth),
      down_((height + kCellHeight - 1) / kCellHeight),
      marked_(static_cast<std::size_t>(across_) * down_, 0) {}

void TSurfaceDamage::Mark(const TRect& area) {
  const int left = std::max(area.Left, 0);
  const int top = std::max(area.Top, 0);
  const int right = std::min(area.Right, width_);
  const int bottom = std::min(area.Bottom, height_);
  if (left >= right || top >= bottom) return;
  // Right and bottom are exclusive, so the last cell is found from the pixel before them; an area
  // ending on a cell edge leaves the next cell unmarked.
  for (int row = top / kCellHeight; row <= (bottom - 1) / kCellHeight; ++row) {
    std::uint8_t* cells = marked_.data() + static_cast<std::size_t>(row) * across_;
    std::fill(cells + left / kCellWidth, cells + (right - 1) / kCellWidth + 1, std::uint8_t{1});
  }
}

void TSurfaceDamage::Take(std::vector<TRect>& bands) {
  bands.clear();
  bandRuns_.clear();
  int bandTop = 0;
  const auto closeBand = [&](int bottom) {
    for (const auto& [left, right] : bandRuns_) bands.push_back({left, bandTop, right, bottom});
  };
  // A run of rows of cells with the same runs is one band.
  for (int row = 0; row < down_; ++row) {
    const std::uint8_t* cells = marked_.data() + static_cast<std::size_t>(row) * across_;
    runs_.clear();
    for (int column = 0; column < across_;) {
      if (cells[column] == 0) {
        ++column;
        continue;
      }
      int end = column + 1;
      while (end < across_ && cells[end] != 0) ++end;
      runs_.emplace_back(column * kCellWidth, std::min(end * kCellWidth, width_));
      column = end;
    }
    // Rows with runs A, A and none give one band two cells high: the third row closes it, and the
    // empty band that follows yields no rectangles.
    if (runs_ != bandRuns_) {
      closeBand(row * kCellHeight);
      bandRuns_.swap(runs_);
      bandTop = row * kCellHeight;
    }
  }
  // Ends the last band at the surface's height, as the bottom row of cells may reach past it.
  closeBand(height_);
  std::fill(marked_.begin(), marked_.end(), std::uint8_t{0});
  all_ = false;
}

}  // namespace platform::x11
