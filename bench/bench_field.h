// The fields that the benchmarks and the instruction counts run on: a whole saver on the offscreen
// backend, warmed up as a real run would be after `generations` frames (the first disc, then that
// many generations with discs from a fixed seed). After two seconds (60) the picture is still the
// first discs; after twenty (600) the discs have spread over most of the screen, as in a saver
// that has run for a while.
#pragma once

#include <memory>

#include "app/fire.h"
#include "platform/application.h"
#include "platform/offscreen/offscreen_backend.h"

namespace bench {

constexpr int kTwoSeconds = 60;
constexpr int kTwentySeconds = 600;

struct Saver {
  explicit Saver(int generations = kTwoSeconds)
      : application(std::make_unique<platform::offscreen::TOffscreenBackend>()) {
    application.SetTitle(app::kSaverTitle);
    form = &application.CreateForm<app::TMForm>();
    application.ShowMainForm();
    form->RandomSource.Seed = 0x5EED;
    for (int i = 0; i < generations; ++i) form->MDXTimerTimer(&form->MDXTimer, 1);
  }
  platform::TApplication application;
  app::TMForm* form = nullptr;
};

}  // namespace bench
