// Small helpers shared by the tests: fields drawn from patterns or at random, counts and
// comparisons. A whole saver is the harness's (harness/saver.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "field/cell_field.h"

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

}  // namespace testkit
