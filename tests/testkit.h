// Small helpers shared by the tests: fields drawn from patterns or at random, counts and
// comparisons, boxes found in a screenshot. A whole saver is the harness's (harness/saver.h).
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "field/cell_field.h"
#include "platform/framework/backend/display_device.h"

namespace testkit {

// Names a parameterised test after its case's `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& p) const {
    return p.param.name;
  }
};

// A field with both images created black, cells in the green byte, and the kernels the saver's
// form chooses.
std::unique_ptr<field::TCellField> MakeField();

// Draws a pattern with its top-left at (x, y): '#' alive, anything else dead.
void Draw(field::TCellField& f, int x, int y, std::initializer_list<std::string_view> rows);
bool Alive(field::TCellField& f, int x, int y);
int LiveCells(field::TCellField& f);

// Every interior cell alive with probability percent / 100, from a small private generator.
void FillRandom(field::TCellField& f, std::uint32_t seed, int percent);
// Scattered 2 x 2 blocks, many touching each other or the interior's edges, plus noise.
void FillBlockRich(field::TCellField& f, std::uint32_t seed);

// Byte-for-byte equality of both images.
bool SameImages(field::TCellField& a, field::TCellField& b);
void CopyImages(field::TCellField& from, field::TCellField& to);

// A rectangle of pixels, edges inclusive; empty while right < left.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  bool Empty() const { return right < left; }
};

// 5-6-5 pixels read row by row: a backend's surface, or an offscreen screen of `width` columns.
class Screenshot {
 public:
  explicit Screenshot(const platform::TSurfaceMemory& surface);
  Screenshot(const std::vector<std::uint16_t>& screen, int width);
  std::uint16_t At(int x, int y) const {
    return pixels_[static_cast<std::ptrdiff_t>(y) * pitch_ + x];
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  const std::uint16_t* pixels_;
  int pitch_, width_, height_;
};

// The box around every pixel that is not `background`, in the rows from `rowsFrom` up to (not
// including) `rowsTo`, or to the last row when `rowsTo` is negative.
Box Differing(const Screenshot& shot, std::uint16_t background, int rowsFrom = 0, int rowsTo = -1);
// How many pixels inside the box are `colour`.
int CountInBox(const Screenshot& shot, const Box& box, std::uint16_t colour);

}  // namespace testkit
