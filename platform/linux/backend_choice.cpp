#include "platform/linux/backend_choice.h"

#include "platform/locker/locker_window.h"

namespace platform {

TBackendChoice ChooseLinuxBackend(const TEnvironmentReader& read) {
  const auto value = [&](const char* name) -> std::string {
    const char* text = read(name);
    return text != nullptr ? text : "";
  };
  if (const std::string window = value(locker::kLockerWindowVariable); !window.empty()) {
    return {TLinuxBackend::LockerWindow, window, false, {}};
  }
  const bool x11 = !value("DISPLAY").empty();
  // A user who asks SDL for X11 gets the X11 saver, through Xwayland on a Wayland session.
  if (x11 && value("SDL_VIDEODRIVER") == "x11")
    return {TLinuxBackend::X11FullScreen, {}, false, {}};
  if (!value("WAYLAND_DISPLAY").empty()) return {TLinuxBackend::Wayland, {}, x11, {}};
  if (x11) return {TLinuxBackend::X11FullScreen, {}, false, {}};
  // Without a session's display SDL would fall back to drivers that show nothing at all.
  if (value("SDL_VIDEODRIVER").empty()) {
    return {TLinuxBackend::None,
            {},
            false,
            "no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)"};
  }
  return {TLinuxBackend::SdlDriver, {}, false, {}};
}

}  // namespace platform
