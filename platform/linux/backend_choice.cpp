#include "platform/linux/backend_choice.h"

#include "platform/locker/locker_window.h"

namespace platform {

TBackendChoice ChooseLinuxBackend(const TEnvironmentReader& read) {
  const auto value = [&](const char* name) -> std::string {
    const char* text = read(name);
    return text != nullptr ? text : "";
  };
  if (const std::string window = value(locker::kLockerWindowVariable); !window.empty()) {
    return {TLinuxBackend::LockerWindow, window, {}};
  }
  // The saver's mode, guardian, covers and blank watch are X11's: on a Wayland session too it runs
  // through Xwayland, whatever driver the environment asks SDL for.
  if (!value("DISPLAY").empty()) return {TLinuxBackend::X11FullScreen, {}, {}};
  if (!value("WAYLAND_DISPLAY").empty()) {
    return {TLinuxBackend::None,
            {},
            "the session has no X server (WAYLAND_DISPLAY is set, DISPLAY is not): start "
            "Xwayland, or run the saver in an X session"};
  }
  // Without a session's display SDL would fall back to drivers that show nothing at all.
  if (value("SDL_VIDEODRIVER").empty()) {
    return {TLinuxBackend::None,
            {},
            "no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
  }
  return {TLinuxBackend::SdlDriver, {}, {}};
}

}  // namespace platform
