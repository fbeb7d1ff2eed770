// The Linux saver's one choice of window: a screen locker's window to draw in when one is handed
// in, else the full screen through SDL.
#include <cstdlib>
#include <memory>

#include "platform/contract/backend_factory.h"
#include "platform/locker/locker_window.h"
#include "platform/locker/locker_window_backend.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {

std::unique_ptr<TBackend> CreateBackend() {
  // In every mode, before anything of SDL starts.
  sdl::LeavePowerManagementToTheSystem();
  // An empty value counts as unset.
  const char* lockerWindow = std::getenv(locker::kLockerWindowVariable);
  if (lockerWindow != nullptr && *lockerWindow != '\0') {
    return std::make_unique<locker::TLockerWindowBackend>(lockerWindow);
  }
  return std::make_unique<sdl::TSdlBackend>();
}

}  // namespace platform
