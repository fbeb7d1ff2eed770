#include "platform/sdl/sdl_signals.h"

#include <csignal>

namespace platform {
namespace {

// SDL turns SIGINT and SIGTERM into a quit event itself; a hang-up is passed on as SIGTERM so
// that it ends the loop the same clean way. Nothing else happens inside the handler.
void OnHangUp(int) {
  std::raise(SIGTERM);
}

}  // namespace

void RouteTerminationSignalsToQuit() {
  // A saver started in the background inherits an ignored SIGINT; it must still end on one.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  struct sigaction hangUp {};
  hangUp.sa_handler = OnHangUp;
  sigemptyset(&hangUp.sa_mask);
  sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace platform
