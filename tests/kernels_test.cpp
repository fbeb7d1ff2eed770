// The kernel sets behind the step, the disc, the glow and the stretch: which one runs, and the
// stretch at widths the saver never uses. Their results are checked against the reference in
// differential_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "field/kernels.h"
#include "harness/saver.h"
#include "platform/framework/graphics.h"
#include "simd/cpu_features.h"
#include "simd/kernel_set.h"
#include "simd/pixel_565.h"
#include "simd/stretch_doubled.h"
#include "testkit.h"

namespace {

// A set by its name, so that a failure says which sets differ.
std::string Name(simd::TKernelSet set) {
  return std::string(simd::KernelSetName(set));
}

// Whatever set a field is given, its step runs one this machine can run: the given set where the
// machine and the cells' channel can take it, the plain one where the channel cannot (the fast
// sets read the cells from byte 0, 1 or 2 of a pixel). The saver itself runs a fast set.
TEST(Kernels, FieldsRunTheirSetOnlyWhereTheMachineAndTheChannelCanTakeIt) {
  harness::OffscreenSaver saver;
  EXPECT_NE(field::KernelsFor(saver.form->Field), simd::TKernelSet::Plain);
  auto f = testkit::MakeField();
  for (simd::TKernelSet given : simd::kAllKernelSets) {
    for (int channel : {-1, 0, 1, 2, 3}) {
      f->Kernels = given;
      f->CellChannel = channel;
      // The field's choice, as RunKernel runs it.
      const simd::TKernelSet runs = simd::RunnableSet(field::KernelsFor(*f));
      const std::string where =
          std::string(simd::KernelSetName(given)) + " in channel " + std::to_string(channel);
      EXPECT_TRUE(simd::CanRun(runs)) << where;
      if (channel < 0 || channel > 2) {
        EXPECT_EQ(runs, simd::TKernelSet::Plain) << where;
      } else if (simd::CanRun(given)) {
        EXPECT_EQ(runs, given) << where;
      } else {
        EXPECT_EQ(Name(runs), Name(simd::BestKernelSet())) << where;
      }
    }
  }
  // On this machine as the saver runs here: without AVX2 (as under qemu on ARM64) an AVX2 field
  // runs the portable set, the best one left, and RunKernel calls that set's routine.
  EXPECT_EQ(Name(simd::RunnableSet(simd::TKernelSet::Avx2)), Name(simd::BestKernelSet()));
  if (!simd::CanRun(simd::TKernelSet::Avx2)) {
    EXPECT_EQ(Name(simd::BestKernelSet()), "portable");
  }
  std::string called;
  simd::RunKernel(
      simd::TKernelSet::Avx2, [&] { called += "plain"; }, [&] { called += "portable"; },
      [&] { called += "avx2"; });
  EXPECT_EQ(called, Name(simd::BestKernelSet()));
}

// The choice for a machine with AVX2 and for one without, whichever machine runs the test: a set
// the machine can run is kept, and one it cannot becomes the fastest it can, never the plain one.
TEST(Kernels, ASetTheMachineCannotRunBecomesItsFastestOne) {
  using enum simd::TKernelSet;
  constexpr simd::TCpuFeatures kAvx2{.Avx2AndBmi2 = true};
  constexpr simd::TCpuFeatures kNoAvx2{.Avx2AndBmi2 = false};
  struct TCase {
    simd::TCpuFeatures Cpu;
    simd::TKernelSet Asked;
    bool CanRun;
    simd::TKernelSet Runs;
  };
  const TCase cases[] = {
      {kAvx2, Plain, true, Plain},         {kAvx2, Portable, true, Portable},
      {kAvx2, Avx2, true, Avx2},           {kNoAvx2, Plain, true, Plain},
      {kNoAvx2, Portable, true, Portable}, {kNoAvx2, Avx2, false, Portable},
  };
  for (const TCase& c : cases) {
    const std::string where = std::string(simd::KernelSetName(c.Asked)) + " asked, " +
                              (c.Cpu.Avx2AndBmi2 ? "AVX2" : "no AVX2");
    EXPECT_EQ(simd::CanRun(c.Asked, c.Cpu), c.CanRun) << where;
    EXPECT_EQ(Name(simd::RunnableSet(c.Asked, c.Cpu)), Name(c.Runs)) << where;
  }
  EXPECT_EQ(Name(simd::BestKernelSet(kAvx2)), "avx2");
  EXPECT_EQ(Name(simd::BestKernelSet(kNoAvx2)), "portable");
  for (const simd::TCpuFeatures cpu : {kAvx2, kNoAvx2}) {
    EXPECT_EQ(Name(simd::RunnableSet(Avx2, cpu)), Name(simd::BestKernelSet(cpu)));
  }
}

// The bit-parallel steps take a field of 0 and 200, and leave one with other cell values untouched
// for the plain kernel, even where the only such cell is the last one the step reads.
TEST(Kernels, FastStepsHandBackFieldsWithOtherCellValues) {
  using Step = bool (*)(field::TCellField&, bool);
  std::vector<std::pair<const char*, Step>> steps = {{"portable", field::StepCellsPortable}};
#if QUORVANE_AVX2_KERNELS
  if (simd::HasAvx2AndBmi2()) steps.emplace_back("avx2", field::StepCellsAvx2);
#endif
  for (const auto& [name, step] : steps) {
    auto clean = testkit::MakeField();
    testkit::FillRandom(*clean, 6, 30);
    EXPECT_TRUE(step(*clean, /*copyBack=*/true)) << name;
    for (const auto& [x, y] : {std::pair{397, 298}, std::pair{0, 4}, std::pair{200, 150}}) {
      auto stray = testkit::MakeField();
      testkit::FillRandom(*stray, 6, 30);
      stray->LifeCell(x, y) = 100;
      auto before = testkit::MakeField();
      testkit::CopyImages(*stray, *before);
      EXPECT_FALSE(step(*stray, /*copyBack=*/true)) << name << " " << x << ", " << y;
      EXPECT_TRUE(testkit::SameImages(*stray, *before)) << name << " " << x << ", " << y;
    }
  }
}

// Every width from 1 to 100: below one chunk of 32, whole chunks, and a last chunk that overlaps.
// Chunks are of any colour, green alone (the saver's picture) or black, and the flags say black is
// already on the surface for every other one: exactly the black chunks over flagged black are left
// alone, and the flags end up saying which chunks are black. On an x8r8g8b8 surface each pixel is
// the 5-6-5 one widened, as widening the 5-6-5 surface afterwards gives it.
template <class TPixel>
void CheckStretchedRows() {
  constexpr auto kUntouched = static_cast<TPixel>(0xBEEFBEEF);
  std::uint32_t noise = 12345;
  for (simd::TKernelSet kernels : simd::kAllKernelSets) {
    if (!simd::CanRun(kernels)) continue;
    for (int width = 1; width <= 100; ++width) {
      const int chunks = simd::chunk::Count(width);
      const auto chunkBytes = [&](std::vector<std::uint8_t>& in, int c) {
        const int first = simd::chunk::Start(c, width);
        return std::pair(in.begin() + 3 * first, in.begin() + 3 * (first + std::min(width, 32)));
      };
      std::vector<std::uint8_t> in(3 * static_cast<std::size_t>(width));
      for (auto& byte : in)
        byte = static_cast<std::uint8_t>((noise = noise * 1103515245 + 12345) >> 16);
      std::vector<std::uint8_t> flags(chunks);
      for (int c = 0; c < chunks; ++c) {
        flags[c] = static_cast<std::uint8_t>(c % 2);
        const auto [begin, end] = chunkBytes(in, c);
        const int kind = (c + width) % 4;
        for (auto byte = begin; byte != end; ++byte) {
          const bool green = (byte - in.begin()) % 3 == 1;
          if (kind >= 2 || (kind == 1 && !green)) *byte = 0;
        }
      }
      // A chunk is black if its own pixels are, even when an overlapping one is not.
      std::vector<bool> black(chunks);
      for (int c = 0; c < chunks; ++c) {
        const auto [begin, end] = chunkBytes(in, c);
        black[c] = std::all_of(begin, end, [](std::uint8_t b) { return b == 0; });
      }
      std::vector<TPixel> upper(2 * width + 1, kUntouched), lower(2 * width + 1, kUntouched);
      const std::vector<std::uint8_t> flagsBefore = flags;
      simd::StretchRowDoubled(kernels, in.data(), width, upper.data(), lower.data(), flags.data());
      for (int x = 0; x < width; ++x) {
        bool written = false;
        for (int c = 0; c < chunks; ++c) {
          const int first = simd::chunk::Start(c, width);
          if (x >= first && x < first + std::min(width, 32))
            written |= !(black[c] && flagsBefore[c] != 0);
        }
        const std::uint16_t pixel565 = platform::To565(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
        const TPixel pixel = written ? simd::SurfacePixel<TPixel>(pixel565) : kUntouched;
        for (const TPixel got : {upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]})
          ASSERT_EQ(got, pixel) << simd::KernelSetName(kernels) << " " << 8 * sizeof(TPixel)
                                << " bits, width " << width << " pixel " << x;
      }
      EXPECT_EQ(upper[2 * width], kUntouched) << "wrote past the row, width " << width;
      EXPECT_EQ(lower[2 * width], kUntouched) << "wrote past the row, width " << width;
      for (int c = 0; c < chunks; ++c)
        EXPECT_EQ(flags[c] != 0, black[c]) << "width " << width << " chunk " << c;
    }
  }
}

TEST(Kernels, StretchedRowsOfAnyWidthHoldEachPixelTwiceAndSkipOnlyBlackOverBlack) {
  CheckStretchedRows<std::uint16_t>();
}

TEST(Kernels, StretchedRowsOnXrgbAreTheWidened565RowsWhateverTheKernelSet) {
  CheckStretchedRows<std::uint32_t>();
}

}  // namespace
