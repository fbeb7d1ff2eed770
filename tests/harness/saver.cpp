/*
 * Makes the offscreen backend, configures it, and only then hands it to the base, whose
 * constructor initialises the application and creates the form.
 */
#include "harness/saver.h"

namespace harness {
namespace {

std::unique_ptr<platform::offscreen::TOffscreenBackend> NewOffscreenBackend(
    bool withText, const std::function<void(platform::offscreen::TOffscreenBackend&)>& configure) {
  auto backend = std::make_unique<platform::offscreen::TOffscreenBackend>(withText);
  // The default argument is an empty function, and calling an empty std::function would throw.
  if (configure) configure(*backend);
  return backend;
}

}  // namespace

app::TMForm& CreateSaverForm(platform::TApplication& application) {
  application.Initialize();
  application.SetTitle(app::kSaverTitle);
  return application.CreateForm<app::TMForm>();
}

OffscreenSaver::OffscreenSaver(
    bool withText, const std::function<void(platform::offscreen::TOffscreenBackend&)>& configure)
    : Saver(NewOffscreenBackend(withText, configure)) {}

}  // namespace harness
