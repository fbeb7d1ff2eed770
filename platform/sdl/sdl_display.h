// The SDL full-screen display: a borderless window over the whole display in the mode the
// fallback order could get, guarded by the mode guardian while the mode is switched, the picture
// composed in 5-6-5 (straight into the shared image or the window's framebuffer when they take
// it as it is), and flips that scale it by pixel repetition, with black bars, when the window is
// not 800 x 600.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/display_device.h"
#include "platform/fault_points.h"
#include "platform/screen_placement.h"
#include "platform/sdl/mode_guardian.h"
#include "platform/sdl/sdl_owners.h"

namespace platform {

class TTrueTypeText;
class TX11Presenter;

// The steps of taking the screen that a test can make fail (see fault_points.h), in order.
enum class TSdlDisplayStep {
  CreateWindow,       // SDL_CreateWindow
  CreateBackSurface,  // SDL_CreateRGBSurfaceWithFormatFrom
  ReadDesktopMode,    // SDL_GetDesktopDisplayMode: the depth is then unknown, and not tried
  SwitchMode,         // SDL_SetWindowFullscreen to a mode, at each try: that mode is refused
  CoverDesktop,       // SDL_SetWindowFullscreen over the desktop, the last fallback
  ShowWindow,         // with the screen taken; the call cannot fail, the hook can only throw
  CreatePresenter,    // with text input on: the shared image is then not used
};

class TSdlDisplay : public TDisplayDevice {
 public:
  // Takes the screen. Raises EDisplayModeRefused when not even the desktop can be covered, and
  // EPlatformError naming the step and SDL's reason when anything else fails; what the steps
  // before took is then given back. `text` may be null (no font); `guardian` must outlive the
  // display.
  TSdlDisplay(const TDisplayRequest& request, TTrueTypeText* text, TModeGuardian& guardian,
              TFaultPoints<TSdlDisplayStep> faults = {});
  // Gives the screen back in the mode it had and closes the window.
  ~TSdlDisplay() override;
  TSdlDisplay(const TSdlDisplay&) = delete;
  TSdlDisplay& operator=(const TSdlDisplay&) = delete;

  TSurfaceMemory BackSurface() override;
  TRect TextOut(int x, int y, std::string_view text, const TFont& font, TColor brushColor) override;
  void Flip() override;

  SDL_Window* Window() const { return window_.get(); }
  TScreenMode Mode() const { return mode_; }
  // Where the picture sits in the window now.
  TPicturePlacement Placement() const;

 private:
  class TSwitcher;
  TScreenMode TakeScreen(const TDisplayRequest& request);
  void CoverDisplay();
  bool WindowIsPictureSize() const;
  TX11Presenter* Presenter();
  SDL_Surface* DirectScreen() const;

  TTrueTypeText* text_;
  TModeGuardian& guardian_;
  TFaultPoints<TSdlDisplayStep> faults_;
  int width_;
  int height_;
  std::vector<std::uint16_t> back_;
  // Given back in the reverse order: the presenter, text input, the back surface, the window
  // (and with it the mode), and last the guardian told that the screen is back.
  TGuardianArming guard_;
  TSdlWindowHandle window_;
  TSdlSurfaceHandle backSurface_;
  std::optional<TSdlTextInput> textInput_;
  std::unique_ptr<TX11Presenter> presenter_;
  TScreenMode mode_ = TScreenMode::Desktop;
  SDL_Surface* barsSurface_ = nullptr;
  int barsWidth_ = 0;
  int barsHeight_ = 0;
};

}  // namespace platform
