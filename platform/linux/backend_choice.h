// The Linux saver's one choice of backend, made from the environment before anything starts: the
// backends are told what they are, and none of them looks at the environment to decide.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class TLinuxBackend {
  LockerWindow,   // draw in the window a screen locker hands in
  X11FullScreen,  // the screen, on X11 (an X session, or Xwayland on a Wayland one)
  SdlDriver,      // the screen, through the driver SDL_VIDEODRIVER names (no X display at all)
  None,           // nothing to run on: Refusal says why
};

struct TBackendChoice {
  TLinuxBackend Backend = TLinuxBackend::None;
  std::string LockerWindow;  // the locker's window as it was handed in, for LockerWindow
  std::string Refusal;       // for None
};

// Reads an environment variable: its value, or nullptr where it is not set.
using TEnvironmentReader = std::function<const char*(const char* name)>;

// An empty value counts as unset, for every variable, as it does for Xlib.
TBackendChoice ChooseLinuxBackend(const TEnvironmentReader& read);

}  // namespace platform
