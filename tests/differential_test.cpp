// The product's field step, glow, disc and frame composition against the literal reference, byte
// for byte, through every kernel set that this machine can run.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "field/kernels.h"
#include "field/seed_disc.h"
#include "field/step_life.h"
#include "harness/saver.h"
#include "reference/reference_saver.h"
#include "render/apply_glow.h"
#include "render/present_frame.h"
#include "simd/kernel_set.h"
#include "testkit.h"

namespace {

// xorshift32, independent of the saver's random source.
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed | 1u) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  bool Percent(int p) { return Below(100) < p; }
};

void Block(field::TCellField& f, int x, int y) {
  testkit::Draw(f, x, y, {"##", "##"});
}

// Blocks on a jittered grid, 2 to 5 columns and rows apart: side by side, corner to corner, or
// with gaps of one, two or three cells, over a little noise.
void FillTouchingBlocks(field::TCellField& f, std::uint32_t seed) {
  Noise noise(seed);
  testkit::FillRandom(f, seed, 2);
  for (int y = 5 + noise.Below(3); y < 294; y += 2 + noise.Below(4)) {
    for (int x = 5 + noise.Below(3); x < 393; x += 2 + noise.Below(4)) {
      if (noise.Percent(70)) Block(f, x, y + noise.Below(2));
    }
  }
}

// Rows and stacks of two to four blocks with gaps of 0, 1 or 2, many with a lone cell near the
// first block: above it, two rows above, beside it or below it. Such neighbours decide whether a
// block goes by test A, by test B a row later, or not at all, and so what the rows around it see.
void FillBlockStacks(field::TCellField& f, std::uint32_t seed) {
  Noise noise(seed);
  testkit::FillRandom(f, seed, 1);
  constexpr int kNear[][2] = {{0, -1}, {1, -1}, {0, -2}, {-1, -1}, {2, -1}, {-1, 0},
                              {2, 0},  {3, 1},  {0, 2},  {1, 3},   {-2, 2}, {3, -2}};
  for (int i = 0; i < 160; ++i) {
    const int x = 8 + noise.Below(370), y = 8 + noise.Below(270);
    const bool vertical = noise.Percent(50);
    const int gap = noise.Below(3), count = 2 + noise.Below(3);
    for (int b = 0; b < count; ++b) {
      const int along = b * (2 + gap);
      Block(f, vertical ? x : x + along, vertical ? y + along : y);
    }
    if (noise.Percent(60)) {
      const auto& d = kNear[noise.Below(static_cast<int>(std::size(kNear)))];
      f.LifeCell(x + d[0], y + d[1]) = field::kAlive;
    }
  }
}

// Blocks whose left column or top row lies on either side of the scan's edges: columns 3 to 6 and
// 391 to 396, rows 3 to 6 and 292 to 297. With x at 5 or 394 the windows that could match one are
// just inside or just outside the scan.
void FillScanEdges(field::TCellField& f, std::uint32_t seed) {
  Noise noise(seed);
  testkit::FillRandom(f, seed, 3);
  constexpr int kColumns[] = {3, 4, 5, 6, 391, 392, 393, 394, 395, 396};
  constexpr int kRows[] = {3, 4, 5, 6, 292, 293, 294, 295, 296, 297};
  for (int i = 0; i < 60; ++i) {
    Block(f, kColumns[noise.Below(10)], 5 + noise.Below(290));
    Block(f, 5 + noise.Below(390), kRows[noise.Below(10)]);
  }
  for (int c : {3, 4, 5, 6}) {
    Block(f, c, kRows[noise.Below(10)]);
    Block(f, 393 + c - 3, kRows[noise.Below(10)]);
  }
}

// Cells of 0 and 200 with other values among them, anywhere in the rows the step reads.
void FillStrayValues(field::TCellField& f, std::uint32_t seed) {
  Noise noise(seed);
  testkit::FillRandom(f, seed, 30);
  constexpr std::uint8_t kStray[] = {1, 8, 100, 199, 201, 255};
  const int strays = seed % 2 == 0 ? 1 : 40;
  for (int i = 0; i < strays; ++i) {
    f.LifeCell(noise.Below(400), 4 + noise.Below(295)) = kStray[noise.Below(6)];
  }
}

// Live cells of 0 and 200, and any bytes in the pixels' other two channels.
void FillNoisyOtherChannels(field::TCellField& f, std::uint32_t seed) {
  Noise noise(seed);
  testkit::FillRandom(f, seed, 35);
  for (int y = 0; y < 300; ++y) {
    for (int b = 0; b < 1200; ++b) {
      if (b % 3 != f.CellChannel) {
        f.LifeRows[y][b] = static_cast<std::uint8_t>(noise.Next());
        f.ScreenRows[y][b] = static_cast<std::uint8_t>(noise.Next());
      }
    }
  }
}

struct FieldKind {
  const char* name;
  std::function<void(field::TCellField&, std::uint32_t)> fill;
  friend void PrintTo(const FieldKind& c, std::ostream* os) { *os << c.name; }
};

const FieldKind kFieldKinds[] = {
    {"Dense", [](field::TCellField& f, std::uint32_t s) { testkit::FillRandom(f, s, 60); }},
    {"Half", [](field::TCellField& f, std::uint32_t s) { testkit::FillRandom(f, s, 35); }},
    {"Sparse", [](field::TCellField& f, std::uint32_t s) { testkit::FillRandom(f, s, 4); }},
    {"BlockRich", [](field::TCellField& f, std::uint32_t s) { testkit::FillBlockRich(f, s); }},
    {"TouchingBlocks", FillTouchingBlocks},
    {"BlockStacks", FillBlockStacks},
    {"ScanEdges", FillScanEdges},
    {"StrayValues", FillStrayValues},
    {"NoisyOtherChannels", FillNoisyOtherChannels},
};

// Every kernel set, and the field kinds crossed with them; a set this machine cannot run is
// skipped.
std::vector<simd::TKernelSet> RunnableSets() {
  std::vector<simd::TKernelSet> sets;
  for (simd::TKernelSet set : simd::kAllKernelSets) {
    if (simd::CanRun(set)) sets.push_back(set);
  }
  return sets;
}

using FieldAndKernels = std::tuple<FieldKind, simd::TKernelSet>;

std::string FieldAndKernelsName(const testing::TestParamInfo<FieldAndKernels>& p) {
  return std::string(std::get<0>(p.param).name) + "_" +
         std::string(simd::KernelSetName(std::get<1>(p.param)));
}

class Differential : public testing::TestWithParam<FieldAndKernels> {
 protected:
  void SetUp() override {
    if (!simd::CanRun(Kernels())) GTEST_SKIP() << "this machine cannot run the set";
  }
  const FieldKind& Kind() const { return std::get<0>(GetParam()); }
  simd::TKernelSet Kernels() const { return std::get<1>(GetParam()); }
  std::unique_ptr<field::TCellField> MakeField() const {
    auto f = testkit::MakeField();
    f->Kernels = Kernels();
    return f;
  }
};

// Runs product and reference side by side on the same field for several generations and glows,
// the random source kept in step.
TEST_P(Differential, StepAndGlowMatchTheReference) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    auto product = MakeField();
    auto expected = testkit::MakeField();
    Kind().fill(*product, seed * 7919u);
    testkit::CopyImages(*product, *expected);
    field::TRandomSource productRandom, referenceRandom;
    productRandom.Seed = referenceRandom.Seed = seed * 2654435761u;
    std::int32_t productFrames = 0;
    reference::TWarmUp referenceWarmUp;
    for (int step = 0; step < 6; ++step) {
      field::StepLife(*product, productRandom, productFrames);
      reference::StepLife(*expected, referenceRandom, referenceWarmUp);
      ASSERT_TRUE(testkit::SameImages(*product, *expected))
          << Kind().name << " seed " << seed << " after step " << step;
      render::ApplyGlow(*product);
      reference::ApplyGlow(*expected);
      ASSERT_TRUE(testkit::SameImages(*product, *expected))
          << Kind().name << " seed " << seed << " after glow " << step;
      ASSERT_EQ(productRandom.Seed, referenceRandom.Seed);
      ASSERT_EQ(productFrames, referenceWarmUp.FrameCount);
    }
  }
}

// The rule pass on its own against the literal scan, then the copy back and the glow against the
// reference.
TEST_P(Differential, RulePassCopyBackAndGlowMatchTheReference) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    auto product = MakeField();
    auto expected = testkit::MakeField();
    Kind().fill(*product, seed * 104729u);
    testkit::CopyImages(*product, *expected);
    auto plain = testkit::MakeField();
    for (int generation = 0; generation < 4; ++generation) {
      // The reference has no rule pass on its own; the plain kernel's is the literal scan.
      testkit::CopyImages(*product, *plain);
      field::RulePass(*product);
      field::RulePassPlain(*plain);
      ASSERT_TRUE(testkit::SameImages(*product, *plain))
          << Kind().name << " seed " << seed << " after the rule pass " << generation;
      field::CopyBack(*product);
      reference::RuleAndCopyBack(*expected);
      ASSERT_TRUE(testkit::SameImages(*product, *expected))
          << Kind().name << " seed " << seed << " after generation " << generation;
      render::ApplyGlow(*product);
      reference::ApplyGlow(*expected);
      ASSERT_TRUE(testkit::SameImages(*product, *expected))
          << Kind().name << " seed " << seed << " after glow " << generation;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, Differential,
                         testing::Combine(testing::ValuesIn(kFieldKinds),
                                          testing::ValuesIn(simd::kAllKernelSets)),
                         FieldAndKernelsName);

// The first seed from `from` on whose next step lands a disc.
std::uint32_t DiscSeed(std::uint32_t from) {
  for (;; ++from) {
    field::TRandomSource probe;
    probe.Seed = from;
    if (probe.Random(20) == 0) return from;
  }
}

TEST(Differential, OtherCellChannelsMatchTheReference) {
  for (simd::TKernelSet kernels : RunnableSets()) {
    for (int channel : {0, 2}) {
      for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        auto product = testkit::MakeField();
        product->Kernels = kernels;
        product->CellChannel = channel;
        FillNoisyOtherChannels(*product, seed);
        FillBlockStacks(*product, seed);
        auto expected = testkit::MakeField();
        expected->CellChannel = channel;
        testkit::CopyImages(*product, *expected);
        field::TRandomSource productRandom, referenceRandom;
        productRandom.Seed = referenceRandom.Seed = DiscSeed(seed * 1000);
        std::int32_t productFrames = 0;
        reference::TWarmUp referenceWarmUp;
        for (int step = 0; step < 4; ++step) {
          field::StepLife(*product, productRandom, productFrames);
          reference::StepLife(*expected, referenceRandom, referenceWarmUp);
          render::ApplyGlow(*product);
          reference::ApplyGlow(*expected);
          ASSERT_TRUE(testkit::SameImages(*product, *expected))
              << simd::KernelSetName(kernels) << " channel " << channel << " seed " << seed
              << " step " << step;
        }
      }
    }
  }
}

// Twenty seconds of a saver, discs and all, on each fast set (the plain one is the literal scan
// that the field kinds above already hold to the reference).
TEST(Differential, LongRunWithDiscsFromTheFirstDisc) {
  for (simd::TKernelSet kernels : RunnableSets()) {
    if (kernels == simd::TKernelSet::Plain) continue;
    auto product = testkit::MakeField();
    product->Kernels = kernels;
    auto expected = testkit::MakeField();
    field::TRandomSource productRandom, referenceRandom;
    field::InitBuffers(*product, productRandom);
    reference::SeedDisc(*expected, referenceRandom, 0, 0);
    ASSERT_TRUE(testkit::SameImages(*product, *expected));
    productRandom.Seed = referenceRandom.Seed = 0x1234;
    std::int32_t productFrames = 0;
    reference::TWarmUp referenceWarmUp;
    int discs = 0;
    for (int step = 0; step < 600; ++step) {
      field::TRandomSource peek = productRandom;
      discs += peek.Random(20) == 0 ? 1 : 0;
      field::StepLife(*product, productRandom, productFrames);
      reference::StepLife(*expected, referenceRandom, referenceWarmUp);
      render::ApplyGlow(*product);
      reference::ApplyGlow(*expected);
      ASSERT_TRUE(testkit::SameImages(*product, *expected))
          << simd::KernelSetName(kernels) << " step " << step;
      ASSERT_EQ(productFrames, referenceWarmUp.FrameCount) << "step " << step;
    }
    EXPECT_GT(discs, 10);  // the run really exercised disc seeding
  }
}

// Discs over live, dead and stray cells, from the field's edges in every direction: the same cells
// and the same number of draws as the reference.
TEST(Differential, DiscsMatchTheReferenceAnywhereOverAnyCells) {
  for (simd::TKernelSet kernels : RunnableSets()) {
    for (const auto& [dx, dy] : {std::pair{-120, -80}, std::pair{119, 59}, std::pair{-110, 54},
                                 std::pair{109, -55}, std::pair{0, 0}, std::pair{-37, 11}}) {
      auto product = testkit::MakeField();
      product->Kernels = kernels;
      FillStrayValues(*product, static_cast<std::uint32_t>(dx * 31 + dy));
      auto expected = testkit::MakeField();
      testkit::CopyImages(*product, *expected);
      field::TRandomSource productRandom, referenceRandom;
      productRandom.Seed = referenceRandom.Seed = static_cast<std::uint32_t>(dx * 1000 + dy);
      field::SeedDisc(*product, productRandom, dx, dy);
      reference::SeedDisc(*expected, referenceRandom, dx, dy);
      EXPECT_TRUE(testkit::SameImages(*product, *expected))
          << simd::KernelSetName(kernels) << " " << dx << ", " << dy;
      EXPECT_EQ(productRandom.Seed, referenceRandom.Seed)
          << simd::KernelSetName(kernels) << " " << dx << ", " << dy;
    }
  }
}

// The glow of a LifeBitmap holding any bytes at all, in every channel.
TEST(Differential, GlowOfAnyBytesMatchesTheReference) {
  for (simd::TKernelSet kernels : RunnableSets()) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      auto product = testkit::MakeField();
      product->Kernels = kernels;
      Noise noise(seed);
      for (int y = 0; y < 300; ++y) {
        for (int b = 0; b < 1200; ++b) {
          product->LifeRows[y][b] = static_cast<std::uint8_t>(noise.Next());
        }
      }
      auto expected = testkit::MakeField();
      testkit::CopyImages(*product, *expected);
      render::ApplyGlow(*product);
      reference::ApplyGlow(*expected);
      EXPECT_TRUE(testkit::SameImages(*product, *expected))
          << simd::KernelSetName(kernels) << " seed " << seed;
    }
  }
}

// Pictures mostly dark, whose lit parts reach the rows' ends, rows with no live cell but light from
// above, and the first and last rows filtered: where the fast sets' whole-row work meets the
// edges of the filtered area.
TEST(Differential, GlowOfMostlyDarkPicturesMatchesTheReference) {
  struct Picture {
    const char* name;
    std::function<void(field::TCellField&)> draw;
  };
  auto cell = [](field::TCellField& f, int x, int y, std::uint8_t v) { f.LifeCell(x, y) = v; };
  const Picture pictures[] = {
      {"nothing", [](field::TCellField&) {}},
      {"a cell at each filtered end",
       [&](field::TCellField& f) {
         cell(f, 2, 100, 200);
         cell(f, 396, 101, 200);
       }},
      {"cells in the unfiltered end columns",
       [&](field::TCellField& f) {
         for (int x : {0, 1, 397, 398, 399}) cell(f, x, 150, 255);
       }},
      {"a bright row 4 over a dark field",
       [&](field::TCellField& f) {
         for (int x = 0; x < 400; ++x) cell(f, x, 4, 255);
       }},
      {"light trailing into empty rows, and rows 295 and 296 lit",
       [&](field::TCellField& f) {
         cell(f, 200, 50, 250);
         cell(f, 201, 50, 250);
         cell(f, 7, 295, 200);
         cell(f, 390, 296, 77);
       }},
      {"only the other channels",
       [](field::TCellField& f) {
         f.LifeRows[60][3 * 10] = 255;  // channels 0 and 2; the cells are in channel 1
         f.LifeRows[60][3 * 300 + 2] = 255;
       }},
  };
  for (simd::TKernelSet kernels : RunnableSets()) {
    for (const Picture& picture : pictures) {
      auto product = testkit::MakeField();
      product->Kernels = kernels;
      picture.draw(*product);
      auto expected = testkit::MakeField();
      testkit::CopyImages(*product, *expected);
      render::ApplyGlow(*product);
      reference::ApplyGlow(*expected);
      EXPECT_TRUE(testkit::SameImages(*product, *expected))
          << simd::KernelSetName(kernels) << ": " << picture.name;
    }
  }
}

// The composed frame of a picture holding any colours, the credit line included, on each set.
TEST(Differential, ComposedFrameOfAnyPictureMatchesTheReference) {
  harness::OffscreenSaver saver;
  saver.Show();
  platform::TBitmap& picture = saver.form->Field.ScreenBitmap;
  const platform::TSurfaceMemory surface = saver.form->MDXDraw.Surface().MemoryForDirectWrites();
  // Rows of any colours, and rows of green alone (the saver's own picture) with black stretches
  // and now and then a pixel of another colour.
  Noise noise(77);
  for (int y = 0; y < 300; ++y) {
    for (int b = 0; b < 1200; ++b) {
      const bool green = b % 3 == 1;
      std::uint8_t byte = static_cast<std::uint8_t>(noise.Next());
      if (y % 2 == 1 && (!green || (b / 96 + y) % 3 == 0) && noise.Below(200) != 0) byte = 0;
      picture.ScanLine(y)[b] = byte;
    }
  }
  auto snapshot = [&surface] {
    std::vector<std::uint16_t> pixels;
    for (int y = 0; y < surface.Height; ++y) {
      pixels.insert(pixels.end(), surface.Row(y), surface.Row(y) + surface.Width);
    }
    return pixels;
  };
  reference::ComposeFrame(saver.form->MDXDraw, picture);
  const std::vector<std::uint16_t> expected = snapshot();
  platform::TSurfaceCanvas& canvas = saver.form->MDXDraw.Surface().Canvas();
  for (simd::TKernelSet kernels : RunnableSets()) {
    for (int y = 0; y < surface.Height; ++y) {
      std::memset(surface.Row(y), 0x5A, sizeof(std::uint16_t) * surface.Width);
    }
    canvas.ForgetLastStretch();
    render::ComposeFrame(saver.form->MDXDraw, picture, kernels);
    EXPECT_TRUE(snapshot() == expected) << simd::KernelSetName(kernels);
  }
}

}  // namespace
