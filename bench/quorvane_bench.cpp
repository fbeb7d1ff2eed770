// quorvane-bench: the per-frame routines of the product (with the saver's own choice of kernels,
// and on each kernel set this machine can run) and of the plain reference, timed on the same
// fields (bench_field.h): each benchmark's argument is the field's age in generations, two
// seconds and twenty seconds into a run. Every iteration starts from that field again; only the
// routine itself is timed, with the steady clock, so that restoring the field and the benchmark's
// own bookkeeping stay out of the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bench_field.h"
#include "field/step_life.h"
#include "harness/kernels.h"
#include "harness/tick.h"
#include "reference/reference_saver.h"
#include "render/apply_glow.h"
#include "render/present_frame.h"

namespace {

// Every iteration starts from the same field, so product and reference do the same work.
struct Snapshot {
  explicit Snapshot(field::TCellField& f) {
    for (int y = 0; y < 300; ++y) {
      std::copy(f.LifeRows[y], f.LifeRows[y] + 1200, life + y * 1200);
      std::copy(f.ScreenRows[y], f.ScreenRows[y] + 1200, screen + y * 1200);
    }
  }
  void Restore(field::TCellField& f) const {
    for (int y = 0; y < 300; ++y) {
      std::copy(life + y * 1200, life + (y + 1) * 1200, f.LifeRows[y]);
      std::copy(screen + y * 1200, screen + (y + 1) * 1200, f.ScreenRows[y]);
    }
  }
  std::uint8_t life[300 * 1200];
  std::uint8_t screen[300 * 1200];
};

template <class Step, class Prepare = void (*)(app::TMForm&)>
void RunOnField(
    benchmark::State& state, Step step, Prepare prepare = [](app::TMForm&) {}) {
  bench::Saver saver(static_cast<int>(state.range(0)));
  auto snapshot = std::make_unique<Snapshot>(saver.form->Field);
  for (auto _ : state) {
    snapshot->Restore(saver.form->Field);
    prepare(*saver.form);
    field::TRandomSource random = saver.form->RandomSource;
    const auto start = std::chrono::steady_clock::now();
    step(*saver.form, random);
    benchmark::ClobberMemory();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void ProductStepLife(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource& r) {
    std::int32_t w = 0;
    field::StepLife(f.Field, r, w);
  });
}
void ReferenceStepLife(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource& r) {
    reference::TWarmUp w;
    reference::StepLife(f.Field, r, w);
  });
}
void ProductApplyGlow(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource&) { render::ApplyGlow(f.Field); });
}
void ReferenceApplyGlow(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource&) { reference::ApplyGlow(f.Field); });
}
void ProductPresentFrame(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource&) {
    render::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap, f.Field.Kernels);
  });
}
// The same with nothing known of the surface, as on the first frame: no black is skipped.
void ProductPresentFrameWholeSurface(benchmark::State& state) {
  RunOnField(
      state,
      [](app::TMForm& f, field::TRandomSource&) {
        render::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap, f.Field.Kernels);
      },
      [](app::TMForm& f) { f.MDXDraw.Surface().Canvas().ForgetLastStretch(); });
}
void ReferencePresentFrame(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource&) {
    reference::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap);
  });
}
void ProductTick(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource& r) {
    std::int32_t w = 0;
    harness::TickWithoutFlip(f, r, w);
  });
}
void ReferenceTick(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource& r) {
    reference::TWarmUp w;
    harness::ReferenceTickWithoutFlip(f, r, w);
  });
}

void OnBothFields(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(bench::kTwoSeconds)
      ->Arg(bench::kTwentySeconds)
      ->ArgName("generations")
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
}

// The product's tick and its routines on one kernel set, for each set this machine can run.
void RegisterKernelSets() {
  for (harness::TKernelSet kernels : harness::kAllKernelSets) {
    if (!harness::CanRun(kernels)) continue;
    const std::string suffix = "/kernels:" + harness::KernelSetName(kernels);
    auto on = [kernels](app::TMForm& f) { harness::PinKernelSet(f, kernels); };
    auto add = [&](const char* name, auto routine) {
      benchmark::RegisterBenchmark((name + suffix).c_str(), [=](benchmark::State& state) {
        RunOnField(state, routine, on);
      })->Apply(OnBothFields);
    };
    add("ProductStepLife", [](app::TMForm& f, field::TRandomSource& r) {
      std::int32_t w = 0;
      field::StepLife(f.Field, r, w);
    });
    add("ProductApplyGlow",
        [](app::TMForm& f, field::TRandomSource&) { render::ApplyGlow(f.Field); });
    add("ProductPresentFrame", [](app::TMForm& f, field::TRandomSource&) {
      render::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap, f.Field.Kernels);
    });
    add("ProductTick", [](app::TMForm& f, field::TRandomSource& r) {
      std::int32_t w = 0;
      harness::TickWithoutFlip(f, r, w);
    });
  }
}

BENCHMARK(ProductStepLife)->Apply(OnBothFields);
BENCHMARK(ReferenceStepLife)->Apply(OnBothFields);
BENCHMARK(ProductApplyGlow)->Apply(OnBothFields);
BENCHMARK(ReferenceApplyGlow)->Apply(OnBothFields);
BENCHMARK(ProductPresentFrame)->Apply(OnBothFields);
BENCHMARK(ProductPresentFrameWholeSurface)->Apply(OnBothFields);
BENCHMARK(ReferencePresentFrame)->Apply(OnBothFields);
BENCHMARK(ProductTick)->Apply(OnBothFields);
BENCHMARK(ReferenceTick)->Apply(OnBothFields);

}  // namespace

int main(int argc, char** argv) {
  RegisterKernelSets();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
