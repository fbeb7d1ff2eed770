/*
 * Checks the glow on three fields whose result can be written down: no live cell, one live cell,
 * and all cells live. Each test prepares a new field, runs ApplyGlow once and compares what it
 * leaves in the screen rows.
 */
#include "render/apply_glow.h"

#include <gtest/gtest.h>

#include "testkit.h"

namespace {

TEST(ApplyGlow, EmptyFieldGivesABlackPicture) {
  auto f = testkit::MakeField();
  for (int y = 0; y < 300; ++y) f->ScreenRows[y][7] = 99;  // stale scratch values
  render::ApplyGlow(*f);
  for (int y = 0; y < 300; ++y) {
    for (int b = 0; b < 1200; ++b) ASSERT_EQ(f->ScreenRows[y][b], 0) << y << "/" << b;
  }
}

TEST(ApplyGlow, SingleLiveCellLightsItsDiagonalsAndTrailsDownward) {
  auto f = testkit::MakeField();
  f->LifeCell(200, 100) = 200;
  render::ApplyGlow(*f);
  // Row 0 is y = 99 and column 0 is x = 195, so the live cell itself is row 1, column 5 (87).
  const int expected[7][11] = {
      {0, 0, 0, 0, 56, 0, 56, 0, 0, 0, 0}, {0, 0, 0, 15, 0, 87, 0, 15, 0, 0, 0},
      {0, 0, 4, 0, 28, 0, 28, 0, 4, 0, 0}, {0, 1, 0, 8, 0, 15, 0, 8, 0, 1, 0},
      {0, 0, 2, 0, 6, 0, 6, 0, 2, 0, 0},   {0, 0, 0, 2, 0, 3, 0, 2, 0, 0, 0},
      {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0}};
  int lit = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      const int value = f->ScreenCell(x, y);
      const bool inTable = y >= 99 && y <= 105 && x >= 195 && x <= 205;
      if (inTable) {
        EXPECT_EQ(value, expected[y - 99][x - 195]) << "cell " << x << "," << y;
      } else {
        EXPECT_EQ(value, 0) << "cell " << x << "," << y;
      }
      lit += value != 0 ? 1 : 0;
    }
  }
  // The table holds 23 non-zero values.
  EXPECT_GT(lit, 20);
}

TEST(ApplyGlow, AllLiveFieldShowsTheCapEverywhereFilteredAndOnlyGreen) {
  auto f = testkit::MakeField();
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) f->LifeCell(x, y) = 200;
  }
  render::ApplyGlow(*f);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      // Columns 0, 1 and 397 to 399 and rows 0 to 4 and 296 to 299 are not filtered, so there the
      // cell's own 200 shows.
      const bool filtered = y >= 5 && y <= 295 && x >= 2 && x <= 396;
      ASSERT_EQ(f->ScreenCell(x, y), filtered ? 250 : 200) << x << "," << y;
      ASSERT_EQ(f->ScreenRows[y][x * 3], 0);
      ASSERT_EQ(f->ScreenRows[y][x * 3 + 2], 0);
    }
  }
}

}  // namespace
