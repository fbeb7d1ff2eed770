// The field that the benchmarks and the instruction counts run on: a whole saver on the offscreen
// backend, warmed up as a real run would be after two seconds (the first disc, then 60 generations
// with discs from a fixed seed).
#pragma once

#include <memory>

#include "app/fire.h"
#include "platform/application.h"
#include "platform/offscreen/offscreen_backend.h"

namespace bench {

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

}  // namespace bench
