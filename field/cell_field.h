// The cell field: two 400 x 300 24-bit images and their row tables.
//
// A cell (x, y) is byte x * 3 + CellChannel of row y, 0 (dead) or 200 (alive) in LifeBitmap.
// ScreenBitmap is scratch for the next generation during a step, then holds the glowing picture.
// The row tables are filled once when the images are made and never change afterwards.
#pragma once

#include <array>
#include <cstdint>

#include "platform/bitmap.h"
#include "platform/kernel_set.h"

namespace field {

constexpr int kFieldWidth = 400;
constexpr int kFieldHeight = 300;
constexpr int kBytesPerPixel = 3;
constexpr std::uint8_t kAlive = 200;
constexpr std::uint8_t kDead = 0;

// Declared for row numbers 0 to 600; only 0 to 299 are filled.
using TRowTable = std::array<std::uint8_t*, 601>;

struct TCellField {
  platform::TBitmap LifeBitmap;
  platform::TBitmap ScreenBitmap;
  TRowTable LifeRows{};
  TRowTable ScreenRows{};
  int CellChannel = 1;
  // The kernels that work on this field, chosen when it is made (field/kernels.h).
  platform::TKernelSet Kernels = platform::BestKernelSet();

  std::uint8_t& LifeCell(int x, int y) { return LifeRows[y][x * kBytesPerPixel + CellChannel]; }
  std::uint8_t& ScreenCell(int x, int y) { return ScreenRows[y][x * kBytesPerPixel + CellChannel]; }
};

// Makes both images black and fills their row tables.
void CreateImages(TCellField& field);

}  // namespace field
