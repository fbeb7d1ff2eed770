// quorvane-bench: the per-frame routines of the product and of the plain reference, timed on the
// same field. The field is the one a real run shows after a while: the first disc, then 60
// generations with discs from a fixed seed.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/fire.h"
#include "field/seed_disc.h"
#include "field/step_life.h"
#include "platform/application.h"
#include "platform/offscreen/offscreen_backend.h"
#include "reference/reference_saver.h"
#include "render/apply_glow.h"
#include "render/present_frame.h"

namespace {

// A whole saver on the offscreen backend, warmed up to a typical field.
struct Saver {
  Saver() : application(std::make_unique<platform::OffscreenBackend>()) {
    application.SetTitle(app::kSaverTitle);
    form = &application.CreateForm<app::TMForm>();
    application.ShowMainForm();
    form->RandomSource.Seed = 0x5EED;
    for (int i = 0; i < 60; ++i) form->MDXTimerTimer(&form->MDXTimer, 1);
  }
  platform::TApplication application;
  app::TMForm* form = nullptr;
};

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

template <class Step>
void RunOnField(benchmark::State& state, Step step) {
  Saver saver;
  auto snapshot = std::make_unique<Snapshot>(saver.form->Field);
  for (auto _ : state) {
    state.PauseTiming();
    snapshot->Restore(saver.form->Field);
    field::TRandomSource random = saver.form->RandomSource;
    state.ResumeTiming();
    step(*saver.form, random);
    benchmark::ClobberMemory();
  }
}

void ProductStepLife(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource& r) {
    field::TWarmUp w;
    field::StepLife(f.Field, r, w);
  });
}
void ReferenceStepLife(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource& r) {
    field::TWarmUp w;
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
    render::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap);
  });
}
void ReferencePresentFrame(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource&) {
    reference::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap);
  });
}
void ProductTick(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource& r) {
    field::TWarmUp w;
    field::StepLife(f.Field, r, w);
    render::ApplyGlow(f.Field);
    render::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap);
  });
}
void ReferenceTick(benchmark::State& state) {
  RunOnField(state, [](app::TMForm& f, field::TRandomSource& r) {
    field::TWarmUp w;
    reference::StepLife(f.Field, r, w);
    reference::ApplyGlow(f.Field);
    reference::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap);
  });
}

BENCHMARK(ProductStepLife)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferenceStepLife)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProductApplyGlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferenceApplyGlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProductPresentFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferencePresentFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProductTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferenceTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
