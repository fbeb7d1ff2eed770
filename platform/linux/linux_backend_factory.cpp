// The Linux saver's backend, made as the environment chose it (backend_choice.h).
#include <cstdlib>
#include <memory>

#include "platform/contract/backend_factory.h"
#include "platform/framework/errors.h"
#include "platform/linux/backend_choice.h"
#include "platform/locker/locker_window_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/wayland/wayland_backend.h"
#include "platform/wayland/wayland_connection.h"

namespace platform {

// Turns the environment's choice into one backend that the caller owns, or leaves by an exception;
// it never returns null. Only EWaylandUnavailable is handled here, and any other constructor
// failure passes straight to the caller.
std::unique_ptr<TBackend> CreateBackend() {
  // In every mode, before anything of SDL starts.
  sdl::LeavePowerManagementToTheSystem();
  const TBackendChoice choice =
      ChooseLinuxBackend([](const char* name) { return std::getenv(name); });
  switch (choice.Backend) {
    case TLinuxBackend::LockerWindow:
      return std::make_unique<locker::TLockerWindowBackend>(choice.LockerWindow);
    case TLinuxBackend::Wayland:
      try {
        return std::make_unique<wayland::TWaylandBackend>();
      } catch (const wayland::EWaylandUnavailable&) {
        // With WAYLAND_DISPLAY set but not DISPLAY the flag is false, so the same exception goes
        // on to the caller; with both set, control drops out of the handler to the X11 return
        // below.
        if (!choice.FallBackToX11) throw;
      }
      return std::make_unique<sdl::TSdlBackend>(sdl::TSdlVideoDriver::X11);
    case TLinuxBackend::X11FullScreen:
      return std::make_unique<sdl::TSdlBackend>(sdl::TSdlVideoDriver::X11);
    case TLinuxBackend::SdlDriver:
      return std::make_unique<sdl::TSdlBackend>(sdl::TSdlVideoDriver::Named);
    case TLinuxBackend::None:
      break;
  }
  // Reached only through None, the one choice that carries a Refusal text.
  throw EPlatformError(choice.Refusal);
}

}  // namespace platform
