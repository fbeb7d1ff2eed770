/*
 * Pins down how discs of random cells are seeded into a 400 x 300 field. The tests start from a
 * fresh field and a random source of their own, run InitBuffers or SeedDisc, then look at the live
 * cells, the image bytes or the final seed. The seed matters as much as the cells: equal seeds
 * after a replay show how many draws were made, so an extra or missing draw fails even when the
 * picture looks right.
 */
#include "field/seed_disc.h"

#include <gtest/gtest.h>

#include "testkit.h"

namespace {

TEST(SeedDisc, FirstDiscFromTheStartStateHasKnownCounts) {
  auto f = testkit::MakeField();
  field::TRandomSource random;
  field::InitBuffers(*f, random);
  EXPECT_EQ(testkit::LiveCells(*f), 9988);
  EXPECT_EQ(random.Seed, 0xFFE7252Du);
  // Exactly one draw per candidate cell: 20,069 draws from seed 0 end at the same seed.
  field::TRandomSource replay;
  for (int i = 0; i < 20069; ++i) replay.Random(2);
  EXPECT_EQ(replay.Seed, random.Seed);
}

TEST(SeedDisc, WindowEdgesStayEmptyBecauseTheRadiusTestIsStrict) {
  auto f = testkit::MakeField();
  field::TRandomSource random;
  field::InitBuffers(*f, random);
  // Columns 120 to 280 and rows 80 to 240 centre on (200, 160). The middle of an edge, such as
  // (120, 160), is exactly 80 cells away and the corners are farther, so a strict test against 80
  // leaves the whole edge dead.
  for (int i = 120; i <= 280; ++i) {
    EXPECT_FALSE(testkit::Alive(*f, i, 80)) << "top row, column " << i;
    EXPECT_FALSE(testkit::Alive(*f, i, 240)) << "bottom row, column " << i;
  }
  for (int y = 80; y <= 240; ++y) {
    EXPECT_FALSE(testkit::Alive(*f, 120, y)) << "left column, row " << y;
    EXPECT_FALSE(testkit::Alive(*f, 280, y)) << "right column, row " << y;
  }
}

TEST(SeedDisc, OverLiveCellsKillsNothingAndDrawsOnlyForDeadCandidates) {
  auto f = testkit::MakeField();
  field::TRandomSource first;
  field::InitBuffers(*f, first);
  const int before = testkit::LiveCells(*f);
  field::TRandomSource random;
  random.Seed = 12345;
  field::TRandomSource expected = random;
  // With the 9988 live cells of the first disc this makes 10081 draws, one for each candidate
  // still dead.
  for (int i = 0; i < 20069 - before; ++i) expected.Random(2);
  field::SeedDisc(*f, random, 0, 0);
  EXPECT_EQ(random.Seed, expected.Seed);  // one draw per dead candidate only
  EXPECT_GE(testkit::LiveCells(*f), before);
  // The second disc has already changed f, so the first one is rebuilt from the default seed as
  // the reference.
  auto again = testkit::MakeField();
  field::TRandomSource replay;
  field::InitBuffers(*again, replay);
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (testkit::Alive(*again, x, y)) {
        ASSERT_TRUE(testkit::Alive(*f, x, y)) << x << "," << y;
      }
    }
  }
}

TEST(InitBuffers, LeavesOnlyTheFirstDiscsCellsSet) {
  auto f = testkit::MakeField();
  field::TRandomSource random;
  field::InitBuffers(*f, random);
  for (int y = 0; y < 300; ++y) {
    for (int b = 0; b < 1200; ++b) {
      ASSERT_EQ(f->ScreenRows[y][b], 0) << "screen row " << y << " byte " << b;
      // Byte 1 of each three-byte pixel holds the cell and may be set by the disc; the other two
      // must stay 0.
      if (b % 3 != 1) {
        ASSERT_EQ(f->LifeRows[y][b], 0) << "life row " << y << " byte " << b;
      }
    }
  }
  EXPECT_EQ(f->LifeRows[300], nullptr);  // the table is declared longer than the image
}

TEST(SeedDisc, RefusesAWindowOutsideTheField) {
  auto f = testkit::MakeField();
  field::TRandomSource random;
  // Shifting rows 80 to 240 down by 100 reaches row 340, past the last row, 299.
  EXPECT_THROW(field::SeedDisc(*f, random, 0, 100), std::out_of_range);
  // Column 120 moved left by 121 would be column -1.
  EXPECT_THROW(field::SeedDisc(*f, random, -121, 0), std::out_of_range);
  EXPECT_NO_THROW(field::SeedDisc(*f, random, -110, -55));
  EXPECT_NO_THROW(field::SeedDisc(*f, random, 109, 54));
}

}  // namespace
