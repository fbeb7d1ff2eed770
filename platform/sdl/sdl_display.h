// The SDL full-screen display: a borderless window over the whole display in the mode the
// fallback order could get, guarded by the mode guardian while the mode is switched. On X11 the
// display is the primary monitor, its mode switched through RandR, and black windows cover the
// other monitors; when the monitors change under it, the window follows the primary monitor and
// the covers the others, and no mode is switched back while it runs. On X11 the
// frames go through the X11 framebuffer (composed straight into its image in the exact mode,
// else converted and scaled by pixel repetition, with black bars); elsewhere (another SDL driver,
// named by SDL_VIDEODRIVER with no X or Wayland display) through SDL's own window framebuffer,
// which SDL then scales.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/contract/fault_points.h"
#include "platform/contract/screen_placement.h"
#include "platform/contract/text_painter.h"
#include "platform/framework/backend/backend.h"
#include "platform/framework/backend/display_device.h"
#include "platform/sdl/sdl_owners.h"
#include "platform/x11/mode_guardian.h"
#include "platform/x11/x11_cover_windows.h"
#include "platform/x11/x11_framebuffer.h"
#include "platform/x11/x11_layout_notices.h"
#include "platform/x11/x11_primary_mode.h"
#include "platform/x11/x11_window.h"

namespace platform::ttf {
class TTrueTypeText;
}

namespace platform::sdl {

using x11::TGuardianArming;
using x11::TModeGuardian;

// The steps of taking the screen that a test can make fail (see fault_points.h), in order.
enum class TSdlDisplayStep {
  CreateWindow,       // SDL_CreateWindow
  CreateBackSurface,  // SDL_CreateRGBSurfaceWithFormatFrom
  ReadDesktopMode,    // SDL_GetDesktopDisplayMode: the depth is then unknown, and not tried
  SwitchMode,         // SDL_SetWindowFullscreen to a mode, at each try: that mode is refused
  CoverDesktop,       // SDL_SetWindowFullscreen over the desktop, the last fallback
  ShowWindow,         // with the screen taken; the call cannot fail, the hook can only throw
  CreateFramebuffer,  // with text input on: the X11 framebuffer is then not used
};

class TSdlDisplay : public TPaintedTextDisplay {
 public:
  // Takes the screen. Raises EDisplayModeRefused when not even the desktop can be covered, and
  // EPlatformError naming the step and SDL's reason when anything else fails; what the steps
  // before took is then given back. `text` may be null (no font); `guardian` must outlive the
  // display.
  TSdlDisplay(const TDisplayRequest& request, ttf::TTrueTypeText* text, TModeGuardian& guardian,
              TFaultPoints<TSdlDisplayStep> faults = {});
  // Gives the screen back in the mode it had and closes the window.
  ~TSdlDisplay() override;
  TSdlDisplay(const TSdlDisplay&) = delete;
  TSdlDisplay& operator=(const TSdlDisplay&) = delete;

  TSurfaceMemory BackSurface() override;
  void Flip(simd::TKernelSet kernels) override;

  SDL_Window* Window() const { return window_.get(); }
  // The window on X11; none elsewhere.
  const std::optional<x11::TX11Window>& X11Window() const { return x11Window_; }
  TScreenMode Mode() const { return mode_; }
  // Where the picture sits in the window, as its size was last told.
  const TPicturePlacement& Placement() const { return placement_; }
  // The window's size changed (SDL's size-changed event, between frames): the picture is placed
  // anew, and the X11 framebuffer made for that size.
  void Resized(int width, int height);
  // The window's contents were lost (an expose): what is not drawn every frame is drawn again.
  void Exposed();
  // What `event` means when it is one over a window that covers another monitor: a key, or a
  // pointer move mapped as one over the picture's window would be (beyond its edges), so that
  // a move from one window to another counts its real length.
  std::optional<TEvent> CoverEvent(const SDL_Event& event) const;
  void ShowCoverPointer(bool visible);
  // Whether `event` is the window system's notice that the monitors changed (their modes, places
  // or number): noted, to be followed once the queue has been passed over.
  bool NoteLayoutChange(const SDL_Event& event);
  // After a notice: the window moved and sized over what is then the primary monitor (the picture
  // placed anew there, letterboxed), and every other lit monitor covered, none that went.
  void FollowLayout();

 private:
  class TSwitcher;
  class TX11Switcher;
  TScreenMode TakeScreen(const TDisplayRequest& request);
  void CoverDisplay(const std::optional<TRect>& primary);
  SDL_Surface* DirectScreen() const;
  void FlipThroughSdl();

  TModeGuardian& guardian_;
  TFaultPoints<TSdlDisplayStep> faults_;
  int width_;
  int height_;
  std::vector<std::uint16_t> back_;
  // Given back in the reverse order: the framebuffer, text input, the back surface, the window,
  // the monitors' modes, and last the guardian told that the screen is back.
  TGuardianArming guard_;
  std::optional<x11::TX11PrimaryMode> primaryMode_;  // on X11: gives the former modes back
  TSdlWindowHandle window_;
  std::optional<x11::TX11Window> x11Window_;
  std::optional<x11::TX11LayoutNotices> layoutNotices_;  // on X11, selected before the switch
  bool layoutChanged_ = false;
  TRect covered_;                // the area of the screen the window was placed over
  TPicturePlacement placement_;  // in the window at the size it was last told
  std::optional<x11::TX11CoverWindows> covers_;  // over the other monitors
  TSdlSurfaceHandle backSurface_;
  std::optional<TSdlTextInput> textInput_;
  std::optional<x11::TX11Framebuffer> framebuffer_;
  TScreenMode mode_ = TScreenMode::Desktop;
  // Off X11: the window's own framebuffer where the frame was composed straight into it.
  SDL_Surface* composedOnScreen_ = nullptr;
  SDL_Surface* barsSurface_ = nullptr;
  int barsWidth_ = 0;
  int barsHeight_ = 0;
};

}  // namespace platform::sdl
