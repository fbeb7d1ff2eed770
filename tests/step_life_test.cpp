#include "field/step_life.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "field/seed_disc.h"
#include "testkit.h"

namespace {

using testkit::Alive;
using testkit::Draw;

// One generation without the warm-up or a disc: the scan and the copy back.
void Generation(field::TCellField& f) {
  field::RulePass(f);
  field::CopyBack(f);
}

std::vector<std::pair<int, int>> LiveList(field::TCellField& f) {
  std::vector<std::pair<int, int>> cells;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (Alive(f, x, y)) cells.emplace_back(x, y);
    }
  }
  return cells;
}

using Cells = std::vector<std::pair<int, int>>;

struct BlockCase {
  const char* name;
  int x, y;
  std::vector<std::string_view> pattern;
  Cells after;  // live cells after one generation
  friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
};

class BlockRemoval : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockRemoval, OneGeneration) {
  const BlockCase& c = GetParam();
  auto f = testkit::MakeField();
  int dy = 0;
  for (std::string_view row : c.pattern) Draw(*f, c.x, c.y + dy++, {row});
  Generation(*f);
  EXPECT_EQ(LiveList(*f), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlockRemoval,
    testing::Values(
        BlockCase{"IsolatedBlock", 100, 100, {"##", "##"}, {}},
        // Removed when the scan's window reaches its top-left corner; the lone cell dies too.
        BlockCase{"CellTwoRowsAbove", 100, 98, {"#.", "..", "##", "##"}, {}},
        // The row above is computed with the block still there; then the block goes, so only
        // the cell above and its right-hand neighbour are alive.
        BlockCase{"CellDirectlyAbove", 100, 99, {"#.", "##", "##"}, {{100, 99}, {101, 99}}},
        // A block whose left column is 5 is out of reach of both tests: a still life.
        BlockCase{
            "BlockAtLeftEdge", 5, 100, {"##", "##"}, {{5, 100}, {6, 100}, {5, 101}, {6, 101}}},
        // Two blocks side by side are one 4 x 2 shape that the tests do not match: it follows
        // the plain rule.
        BlockCase{"TouchingBlocksAreNotRemoved",
                  100,
                  100,
                  {"####", "####"},
                  {{101, 99},
                   {102, 99},
                   {100, 100},
                   {103, 100},
                   {100, 101},
                   {103, 101},
                   {101, 102},
                   {102, 102}}}),
    testkit::CaseName());

TEST(StepLife, StillLifesStayAndOscillatorsMove) {
  auto f = testkit::MakeField();
  Draw(*f, 50, 50, {".##.", "#..#", ".##."});  // beehive
  Draw(*f, 100, 50, {"##.", "#.#", ".#."});    // boat
  Draw(*f, 150, 50, {"###"});                  // blinker
  Generation(*f);
  auto beehive = testkit::MakeField();
  Draw(*beehive, 50, 50, {".##.", "#..#", ".##."});
  Draw(*beehive, 100, 50, {"##.", "#.#", ".#."});
  Draw(*beehive, 151, 49, {"#", "#", "#"});
  EXPECT_EQ(LiveList(*f), LiveList(*beehive));
  Generation(*f);
  EXPECT_TRUE(Alive(*f, 150, 50) && Alive(*f, 151, 50) && Alive(*f, 152, 50));
  EXPECT_FALSE(Alive(*f, 151, 49) || Alive(*f, 151, 51));
}

TEST(StepLife, GliderMovesOneCellDiagonallyEveryFourGenerations) {
  auto f = testkit::MakeField();
  Draw(*f, 100, 100, {".#.", "..#", "###"});
  for (int i = 0; i < 8; ++i) Generation(*f);
  auto expected = testkit::MakeField();
  Draw(*expected, 102, 102, {".#.", "..#", "###"});
  EXPECT_EQ(LiveList(*f), LiveList(*expected));
}

TEST(StepLife, FirstDiscEvolvesToKnownCounts) {
  auto f = testkit::MakeField();
  field::TRandomSource random;
  field::InitBuffers(*f, random);
  Generation(*f);
  EXPECT_EQ(testkit::LiveCells(*f), 5593);
  Generation(*f);
  EXPECT_EQ(testkit::LiveCells(*f), 5275);
}

TEST(StepLife, CountsEveryStepAndSaturatesInsteadOfOverflowing) {
  auto f = testkit::MakeField();
  field::TRandomSource random;
  std::int32_t frames = 0;
  for (int step = 1; step <= 30; ++step) {
    field::StepLife(*f, random, frames);
    ASSERT_EQ(frames, step);
  }
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  frames = kMax - 1;
  field::StepLife(*f, random, frames);
  EXPECT_EQ(frames, kMax);
  field::StepLife(*f, random, frames);
  EXPECT_EQ(frames, kMax);
}

TEST(StepLife, BorderStaysDeadOverALongRunWithDiscs) {
  auto f = testkit::MakeField();
  field::TRandomSource random;
  field::InitBuffers(*f, random);
  random.Seed = 0xC0FFEE;
  std::int32_t frames = 0;
  for (int step = 0; step < 400; ++step) {
    field::StepLife(*f, random, frames);
    for (int y = 0; y < 300; ++y) {
      for (int x = 0; x < 400; ++x) {
        const bool border = x < 5 || x > 394 || y < 5 || y > 295;
        if (border) {
          ASSERT_FALSE(Alive(*f, x, y)) << x << "," << y << " step " << step;
        }
      }
    }
  }
  EXPECT_GT(testkit::LiveCells(*f), 0);
}

}  // namespace
