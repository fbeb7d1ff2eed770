// The SDL full-screen display: a borderless window over the whole display in the mode the
// fallback order could get, guarded by the mode guardian while the mode is switched, the picture
// composed in 5-6-5 (straight into the shared image or the window's framebuffer when they take
// it as it is), and flips that scale it by pixel repetition, with black bars, when the window is
// not 800 x 600.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/display_device.h"
#include "platform/screen_placement.h"

struct SDL_Window;
struct SDL_Surface;

namespace platform {

class TModeGuardian;
class TtfText;
class TX11Presenter;

class TSdlDisplay : public TDisplayDevice {
 public:
  // Takes the screen. Raises EPlatformError when no window can be had. `text` may be null (no
  // font); `guardian` must outlive the display.
  TSdlDisplay(const TDisplayRequest& request, TtfText* text, TModeGuardian& guardian);
  // Gives the screen back in the mode it had and closes the window.
  ~TSdlDisplay() override;
  TSdlDisplay(const TSdlDisplay&) = delete;
  TSdlDisplay& operator=(const TSdlDisplay&) = delete;

  TSurfaceMemory BackSurface() override;
  TRect TextOut(int x, int y, std::string_view text, const TFont& font, TColor brushColor) override;
  void Flip() override;

  SDL_Window* Window() const { return window_; }
  TScreenMode Mode() const { return mode_; }
  // Where the picture sits in the window now.
  TPicturePlacement Placement() const;

 private:
  class Switcher;
  TScreenMode TakeScreen(const TDisplayRequest& request);
  void CoverDisplay();
  bool WindowIsPictureSize() const;
  TX11Presenter* Presenter();
  SDL_Surface* DirectScreen() const;

  TtfText* text_;
  TModeGuardian& guardian_;
  int width_;
  int height_;
  std::vector<std::uint16_t> back_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* backSurface_ = nullptr;
  std::unique_ptr<TX11Presenter> presenter_;
  TScreenMode mode_ = TScreenMode::Desktop;
  bool guarded_ = false;
  SDL_Surface* barsSurface_ = nullptr;
  int barsWidth_ = 0;
  int barsHeight_ = 0;
};

}  // namespace platform
