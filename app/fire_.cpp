// The program entry. The saver reads no command line: started with any arguments (the usual
// screensaver switches included) it runs the full-screen display all the same.
#include "app/fire.h"
#include "platform/application.h"
#include "platform/backend_factory.h"

int main() {
  platform::TApplication Application(platform::CreateBackend());
  Application.Initialize();
  Application.SetTitle(app::kSaverTitle);
  Application.CreateForm<app::TMForm>();
  return Application.Run();
}
