// The cell field: two 400 x 300 24-bit images and their row tables.
//
// A cell (x, y) is byte x * 3 + CellChannel of row y, 0 (dead) or 200 (alive) in LifeBitmap.
// ScreenBitmap is scratch for the next generation during a step, then holds the glowing picture.
// The row tables are filled once when the images are made and never change afterwards.
#pragma once

#include <array>
#include <cstdint>

#include "field/random_source.h"
#include "platform/framework/bitmap.h"
#include "simd/kernel_set.h"

namespace field {

constexpr int kFieldWidth = 400;
constexpr int kFieldHeight = 300;
constexpr int kBytesPerPixel = 3;
constexpr std::uint8_t kAlive = 200;
constexpr std::uint8_t kDead = 0;

// The saver's design declares its row tables for the row numbers of the 600-row display, 0 to
// 600 inclusive; only the field's rows, 0 to 299, are filled.
constexpr int kRowTableLastRow = 600;
using TRowTable = std::array<std::uint8_t*, kRowTableLastRow + 1>;

struct TCellField {
  platform::TBitmap LifeBitmap;
  platform::TBitmap ScreenBitmap;
  TRowTable LifeRows{};
  TRowTable ScreenRows{};
  int CellChannel = 1;
  // The kernels that work on this field and on its picture. Whoever makes the field chooses them
  // (the saver's form: the best this machine can run); until then the plain ones, which are exact
  // for any field. field/kernels.h says which set runs.
  simd::TKernelSet Kernels = simd::TKernelSet::Plain;

  std::uint8_t& LifeCell(int x, int y) { return LifeRows[y][x * kBytesPerPixel + CellChannel]; }
  std::uint8_t& ScreenCell(int x, int y) { return ScreenRows[y][x * kBytesPerPixel + CellChannel]; }
};

// Makes both images black and fills their row tables.
void CreateImages(TCellField& field);

// The creation half of start-up: both images black, their row tables, and the first disc at the
// centre. The settings must already be in place (they fix CellChannel).
void InitBuffers(TCellField& field, TRandomSource& random);

}  // namespace field
