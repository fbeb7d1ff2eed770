// The Linux saver's one choice of backend, made from the environment before anything starts: the
// backends are told what they are, and none of them looks at the environment to decide.
#pragma once

#include <functional>
#include <string>

namespace platform {

enum class TLinuxBackend {
  LockerWindow,   // draw in the window a screen locker hands in
  Wayland,        // the outputs of a Wayland session, as a client of the compositor's own
  X11FullScreen,  // the screen, on X11 (an X session, or Xwayland where asked for)
  SdlDriver,      // the screen, through the driver SDL_VIDEODRIVER names (no X display at all)
  None,           // nothing to run on: Refusal says why
};

struct TBackendChoice {
  TLinuxBackend Backend = TLinuxBackend::None;
  std::string LockerWindow;  // the locker's window as it was handed in, for LockerWindow
  // For Wayland: where the compositor cannot be reached or lacks what the saver needs, the X11
  // full screen is taken instead (an X display is set too).
  bool FallBackToX11 = false;
  std::string Refusal;  // for None
};

// Reads an environment variable: its value, or nullptr where it is not set.
using TEnvironmentReader = std::function<const char*(const char* name)>;

// An empty value counts as unset, for every variable, as it does for Xlib. The rule: a locker's
// window (XSCREENSAVER_WINDOW); else X11 where SDL_VIDEODRIVER=x11 asks for it and DISPLAY is
// set; else Wayland where WAYLAND_DISPLAY is set (falling back to X11 where DISPLAY is set too);
// else X11 where DISPLAY is set; else the SDL driver that SDL_VIDEODRIVER names; else a refusal.
TBackendChoice ChooseLinuxBackend(const TEnvironmentReader& read);

}  // namespace platform
