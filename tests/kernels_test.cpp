// The kernels behind the step, the disc, the glow and the stretch: which one runs, and the stretch
// at widths the saver never uses. Their results are checked against the reference in
// differential_test.cpp.
#include <gtest/gtest.h>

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
TEST(Kernels, StretchedRowsOfAnyWidthHoldEachPixelTwiceInBothRows) {
  std::uint32_t noise = 12345;
  for (auto stretch : {platform::StretchRowDoubled, platform::StretchRowDoubledPlain}) {
    for (int width = 1; width <= 100; ++width) {
      std::vector<std::uint8_t> in(3 * static_cast<std::size_t>(width));
      for (auto& byte : in)
        byte = static_cast<std::uint8_t>((noise = noise * 1103515245 + 12345) >> 16);
      std::vector<std::uint16_t> upper(2 * width + 1, 0xBEEF), lower(2 * width + 1, 0xBEEF);
      stretch(in.data(), width, upper.data(), lower.data());
      for (int x = 0; x < width; ++x) {
        const std::uint16_t pixel = platform::To565(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
        ASSERT_EQ(upper[2 * x], pixel) << "width " << width << " pixel " << x;
        ASSERT_EQ(upper[2 * x + 1], pixel) << "width " << width << " pixel " << x;
        ASSERT_EQ(lower[2 * x], pixel) << "width " << width << " pixel " << x;
        ASSERT_EQ(lower[2 * x + 1], pixel) << "width " << width << " pixel " << x;
      }
      EXPECT_EQ(upper[2 * width], 0xBEEF) << "wrote past the row, width " << width;
      EXPECT_EQ(lower[2 * width], 0xBEEF) << "wrote past the row, width " << width;
    }
  }
}

}  // namespace
