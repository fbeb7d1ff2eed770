// The program entry. The saver reads no command line: started with any arguments (the usual
// screensaver switches included) it runs the full-screen display all the same. The one file of
// app/ that meets the backend contract: the program links its platform's backend and asks its
// factory for it; the form sees only the framework.
#include <exception>

#include "app/fire.h"
#include "platform/contract/backend_factory.h"
#include "platform/framework/application.h"
#include "platform/framework/errors.h"

int main() {
  try {
    platform::TApplication Application(platform::CreateBackend());
    Application.Initialize();
    Application.SetTitle(app::kSaverTitle);
    Application.CreateForm<app::TMForm>();
    return Application.Run();
  } catch (const std::exception& error) {
    // Raised before the message loop runs, e.g. when there is no display to connect to at all.
    platform::WriteErrorLine(app::kSaverTitle, error.what());
    return 1;
  }
}
