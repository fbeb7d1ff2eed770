// The product's field step and glow against the literal reference, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "field/seed_disc.h"
#include "field/step_life.h"
#include "reference/reference_saver.h"
#include "render/apply_glow.h"
#include "testkit.h"

namespace {

struct FieldKind {
  const char* name;
  std::function<void(field::TCellField&, std::uint32_t)> fill;
  friend void PrintTo(const FieldKind& c, std::ostream* os) { *os << c.name; }
};

class Differential : public testing::TestWithParam<FieldKind> {};

// Runs product and reference side by side on the same field for several generations and glows,
// the random source kept in step.
TEST_P(Differential, StepAndGlowMatchTheReference) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    auto product = testkit::MakeField();
    auto expected = testkit::MakeField();
    GetParam().fill(*product, seed * 7919u);
    testkit::CopyImages(*product, *expected);
    field::TRandomSource productRandom, referenceRandom;
    productRandom.Seed = referenceRandom.Seed = seed * 2654435761u;
    field::TWarmUp productWarmUp, referenceWarmUp;
    for (int step = 0; step < 6; ++step) {
      field::StepLife(*product, productRandom, productWarmUp);
      reference::StepLife(*expected, referenceRandom, referenceWarmUp);
      ASSERT_TRUE(testkit::SameImages(*product, *expected))
          << GetParam().name << " seed " << seed << " after step " << step;
      render::ApplyGlow(*product);
      reference::ApplyGlow(*expected);
      ASSERT_TRUE(testkit::SameImages(*product, *expected))
          << GetParam().name << " seed " << seed << " after glow " << step;
      ASSERT_EQ(productRandom.Seed, referenceRandom.Seed);
      ASSERT_EQ(productWarmUp.FrameCount, referenceWarmUp.FrameCount);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Differential,
    testing::Values(FieldKind{"Dense", [](field::TCellField& f,
                                          std::uint32_t s) { testkit::FillRandom(f, s, 60); }},
                    FieldKind{"Half", [](field::TCellField& f,
                                         std::uint32_t s) { testkit::FillRandom(f, s, 35); }},
                    FieldKind{"Sparse", [](field::TCellField& f,
                                           std::uint32_t s) { testkit::FillRandom(f, s, 4); }},
                    FieldKind{"BlockRich", [](field::TCellField& f,
                                              std::uint32_t s) { testkit::FillBlockRich(f, s); }}),
    testkit::CaseName());

TEST(Differential, LongRunWithDiscsFromTheFirstDisc) {
  auto product = testkit::MakeField();
  auto expected = testkit::MakeField();
  field::TRandomSource productRandom, referenceRandom;
  field::InitBuffers(*product, productRandom);
  reference::SeedDisc(*expected, referenceRandom, 0, 0);
  ASSERT_TRUE(testkit::SameImages(*product, *expected));
  productRandom.Seed = referenceRandom.Seed = 0x1234;
  field::TWarmUp productWarmUp, referenceWarmUp;
  int discs = 0;
  for (int step = 0; step < 600; ++step) {
    field::TRandomSource peek = productRandom;
    discs += peek.Random(20) == 0 ? 1 : 0;
    field::StepLife(*product, productRandom, productWarmUp);
    reference::StepLife(*expected, referenceRandom, referenceWarmUp);
    render::ApplyGlow(*product);
    reference::ApplyGlow(*expected);
    ASSERT_TRUE(testkit::SameImages(*product, *expected)) << "step " << step;
  }
  EXPECT_GT(discs, 10);  // the run really exercised disc seeding
}

}  // namespace
