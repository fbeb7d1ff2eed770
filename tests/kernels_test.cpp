// The kernels behind the step, the disc, the glow and the stretch: which one runs, and the stretch
// at widths the saver never uses. Their results are checked against the reference in
// differential_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "field/kernels.h"
#include "platform/cpu_features.h"
#include "platform/graphics.h"
#include "platform/stretch_doubled.h"
#include "render/glow_kernels.h"
#include "testkit.h"

namespace {

// Where the CPU has AVX2 the saver must really run the AVX2 kernels, and the step must leave a
// field with other cell values untouched for the plain kernel.
TEST(Kernels, Avx2KernelsRunWhereTheCpuHasThem) {
  if (!platform::HasAvx2()) GTEST_SKIP() << "no AVX2 here: the plain kernels run";
  auto f = testkit::MakeField();
  testkit::FillRandom(*f, 5, 30);
  field::TRandomSource random;
  EXPECT_TRUE(field::SeedDiscAvx2(*f, random, 0, 0));
  EXPECT_TRUE(field::StepCellsAvx2(*f, /*copyBack=*/true));
  EXPECT_TRUE(render::ApplyGlowAvx2(*f));

  auto stray = testkit::MakeField();
  testkit::FillRandom(*stray, 6, 30);
  stray->LifeCell(397, 298) = 100;  // the last cell the step reads
  auto before = testkit::MakeField();
  testkit::CopyImages(*stray, *before);
  EXPECT_FALSE(field::StepCellsAvx2(*stray, /*copyBack=*/true));
  EXPECT_TRUE(testkit::SameImages(*stray, *before));
}

// Every width from 1 to 100: below one chunk of 32, whole chunks, and a last chunk that overlaps.
// Some chunks are black, and the flags say black is already on the surface for every other one:
// exactly the black chunks over flagged black are left alone, and the flags end up saying which
// chunks are black.
TEST(Kernels, StretchedRowsOfAnyWidthHoldEachPixelTwiceAndSkipOnlyBlackOverBlack) {
  constexpr std::uint16_t kUntouched = 0xBEEF;
  std::uint32_t noise = 12345;
  for (auto stretch : {platform::StretchRowDoubled, platform::StretchRowDoubledPlain}) {
    for (int width = 1; width <= 100; ++width) {
      const int chunks = platform::StretchChunkCount(width);
      std::vector<std::uint8_t> in(3 * static_cast<std::size_t>(width));
      for (auto& byte : in)
        byte = static_cast<std::uint8_t>((noise = noise * 1103515245 + 12345) >> 16);
      std::vector<bool> black(chunks);
      std::vector<std::uint8_t> flags(chunks);
      for (int c = 0; c < chunks; ++c) {
        black[c] = (c + width) % 3 != 0;
        flags[c] = static_cast<std::uint8_t>(c % 2);
        const int first = platform::StretchChunkStart(c, width);
        if (black[c]) std::fill(&in[3 * first], &in[3 * first] + 3 * std::min(width, 32), 0);
      }
      // A chunk is black if its own pixels are, even when an overlapping one is not.
      for (int c = 0; c < chunks; ++c) {
        const int first = platform::StretchChunkStart(c, width);
        black[c] = std::all_of(&in[3 * first], &in[3 * first] + 3 * std::min(width, 32),
                               [](std::uint8_t b) { return b == 0; });
      }
      std::vector<std::uint16_t> upper(2 * width + 1, kUntouched), lower(2 * width + 1, kUntouched);
      const std::vector<std::uint8_t> flagsBefore = flags;
      stretch(in.data(), width, upper.data(), lower.data(), flags.data());
      for (int x = 0; x < width; ++x) {
        bool written = false;
        for (int c = 0; c < chunks; ++c) {
          const int first = platform::StretchChunkStart(c, width);
          if (x >= first && x < first + std::min(width, 32))
            written |= !(black[c] && flagsBefore[c] != 0);
        }
        const std::uint16_t pixel =
            written ? platform::To565(in[3 * x + 2], in[3 * x + 1], in[3 * x]) : kUntouched;
        for (const std::uint16_t got :
             {upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]})
          ASSERT_EQ(got, pixel) << "width " << width << " pixel " << x;
      }
      EXPECT_EQ(upper[2 * width], kUntouched) << "wrote past the row, width " << width;
      EXPECT_EQ(lower[2 * width], kUntouched) << "wrote past the row, width " << width;
      for (int c = 0; c < chunks; ++c)
        EXPECT_EQ(flags[c] != 0, black[c]) << "width " << width << " chunk " << c;
    }
  }
}

}  // namespace
