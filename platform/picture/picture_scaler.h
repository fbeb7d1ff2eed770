// The saver's 5-6-5 picture converted to a window's true-colour pixels and scaled by the
// placement module's mapping, in one pass (docs/backends.md).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/contract/screen_placement.h"
#include "platform/framework/surface_memory.h"
#include "platform/picture/picture_damage.h"
#include "platform/picture/pixel_format.h"
#include "simd/kernel_set.h"

namespace platform::picture {

class TPictureScaler {
 public:
  // For pictures of `placement`'s picture size, shown at its picture rectangle. `format` must be
  // drawable.
  TPictureScaler(const TPixelFormat& format, const TPicturePlacement& placement);

  // Draws `picture` into `target`, the picture rectangle's top-left pixel, rows `pitch` bytes
  // apart; the bars are not touched. x8r8g8b8 is widened by the kernels of `kernels`.
  void Draw(const TSurfaceMemory& picture, std::byte* target, std::ptrdiff_t pitch,
            simd::TKernelSet kernels) const;
  // The same for the window pixels of the tiles that `damage` found changed, alone; adds the
  // rectangle of each run of changed tiles in a row of tiles to `drawn`, counted from the picture
  // rectangle's top-left pixel. The picture is the one the damage was found in.
  void DrawChanged(const TSurfaceMemory& picture, std::byte* target, std::ptrdiff_t pitch,
                   const TPictureDamage& damage, std::vector<TRect>& drawn,
                   simd::TKernelSet kernels) const;

  // The rectangles that DrawChanged adds for `damage`, without drawing: what a window system that
  // is told the damage of each frame is told.
  void ChangedRectangles(const TPictureDamage& damage, std::vector<TRect>& drawn) const;

  // One picture pixel in the format.
  std::uint32_t Pixel(std::uint16_t p) const {
    return red_[p >> 11] | green_[(p >> 5) & 0x3F] | blue_[p & 0x1F];
  }

 private:
  template <class TOut>
  void DrawAs(const TSurfaceMemory& picture, std::byte* target, std::ptrdiff_t pitch,
              const TPictureDamage* damage, simd::TKernelSet kernels) const;
  // Puts the runs of columns of tiles for which `changed(column)` holds, as window columns, in
  // runs_.
  template <class TChanged>
  void FindRuns(const TChanged& changed) const;
  // The first window row that shows picture row y or a later one.
  int WindowRow(int y) const;
  // Window columns left .. right - 1 of one row, from the picture row `in`.
  template <class TOut>
  void DrawSpan(const std::uint16_t* in, TOut* out, int left, int right,
                simd::TKernelSet kernels) const;

  int bytesPerPixel_;
  std::array<std::uint32_t, 32> red_{};
  std::array<std::uint32_t, 64> green_{};
  std::array<std::uint32_t, 32> blue_{};
  bool sameWidth_;  // each picture column shown once
  bool xrgb_;       // x8r8g8b8, widened by arithmetic
  bool enlarged_;   // each column the one before or the next: no picture column skipped
  std::vector<std::int32_t> sourceColumn_;      // for each column of the picture rectangle
  std::vector<int> sourceRow_;                  // for each row of it
  mutable std::vector<std::uint32_t> widened_;  // the stretch kernels' scratch row
  std::vector<int> tileLeft_;  // the first window column of each column of tiles, and the end
  std::vector<int> rowFirst_;  // the first window row of each picture row, and the end
  mutable std::vector<std::pair<int, int>> runs_;  // a picture row's runs of pieces to draw
};

}  // namespace platform::picture
