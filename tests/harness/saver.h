// A whole saver, made as the program entry makes it (app/fire_.cpp): the application initialised
// and titled over a backend, the main form created. Nothing is shown until Show().
#pragma once

#include <functional>
#include <memory>

#include "app/fire.h"
#include "platform/framework/application.h"
#include "platform/offscreen/offscreen_backend.h"

namespace harness {

// The saver's form in `application`, after the program entry's set-up.
app::TMForm& CreateSaverForm(platform::TApplication& application);

// On any backend, e.g. a test's own subclass of a real one.
template <class Backend>
struct Saver {
  explicit Saver(std::unique_ptr<Backend> owned)
      : backend(owned.get()), app(std::move(owned)), form(&CreateSaverForm(app)) {}

  Backend* backend;  // owned by app
  platform::TApplication app;
  app::TMForm* form;

  // Takes the screen, as the first showing of the main window does.
  void Show() { app.ShowMainForm(); }
  // The form's own timer tick: step, glow, composition and flip.
  void Tick() { form->MDXTimerTimer(&form->MDXTimer, 1); }
};

// On the offscreen backend; `configure` runs on it before the form is created.
struct OffscreenSaver : Saver<platform::offscreen::TOffscreenBackend> {
  explicit OffscreenSaver(
      bool withText = true,
      const std::function<void(platform::offscreen::TOffscreenBackend&)>& configure = {});
};

}  // namespace harness
