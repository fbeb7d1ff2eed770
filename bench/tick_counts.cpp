// quorvane-ticks: runs ticks of the product or of the reference on a benchmark field, for
// counting instructions under callgrind (bench/instructions). A tick is the generation step, the
// glow and the composition of the frame with its credit line, as in quorvane-bench; the flip is
// not part of it. Each tick is counted on its own: callgrind's counters are zeroed before it and
// dumped after it, and nothing else is collected when run with --collect-atstart=no.
//   quorvane-ticks product|reference [TICKS] [GENERATIONS] [KERNELS]
// GENERATIONS is the field's age (bench_field.h); KERNELS (auto, plain, portable or avx2) the
// product's kernel set, the saver's own choice by default.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "bench_field.h"
#include "field/step_life.h"
#include "reference/reference_saver.h"
#include "render/apply_glow.h"
#include "render/present_frame.h"
#include "simd/kernel_set.h"

int main(int argc, char** argv) {
  const std::string_view which = argc > 1 ? argv[1] : "";
  const int ticks = argc > 2 ? std::atoi(argv[2]) : 20;
  const int generations = argc > 3 ? std::atoi(argv[3]) : bench::kTwoSeconds;
  const std::string_view kernelName = argc > 4 ? argv[4] : "auto";
  const std::optional<simd::TKernelSet> kernels =
      kernelName == "auto" ? simd::BestKernelSet() : simd::ParseKernelSet(kernelName);
  if ((which != "product" && which != "reference") || ticks <= 0 || generations < 0 || !kernels) {
    std::fprintf(stderr,
                 "usage: quorvane-ticks product|reference [TICKS] [GENERATIONS] "
                 "[auto|plain|portable|avx2]\n");
    return 2;
  }
  if (!simd::CanRun(*kernels)) {
    std::fprintf(stderr, "quorvane-ticks: this CPU or build cannot run the %s kernels\n", argv[4]);
    return 2;
  }
  bench::Saver saver(generations);
  app::TMForm& f = *saver.form;
  f.Field.Kernels = *kernels;
  reference::TWarmUp referenceWarmUp;
  for (int i = 0; i < ticks; ++i) {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    if (which == "product") {
      field::StepLife(f.Field, f.RandomSource, f.FrameCount);
      render::ApplyGlow(f.Field);
      render::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap, f.Field.Kernels);
    } else {
      reference::StepLife(f.Field, f.RandomSource, referenceWarmUp);
      reference::ApplyGlow(f.Field);
      reference::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap);
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("tick");
  }
  return 0;
}
