#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/sdl/mode_guardian.h"
#include "platform/sdl/x11_connection.h"
#include "platform/sdl/x11_presenter.h"
#include "platform/ttf/ttf_text.h"

namespace platform {

// The display modes as the fallback order sees them. SDL may offer a larger mode than the one
// asked for, or one at another depth: anything but the size and depth asked for counts as
// refused, and so does a switch after which the display is not in that mode.
class TSdlDisplay::Switcher : public TModeSwitcher {
 public:
  Switcher(SDL_Window* window, int index) : window_(window), index_(index) {
    SDL_GetDesktopDisplayMode(index_, &desktop_);
  }

  int CurrentBitCount() override { return static_cast<int>(SDL_BITSPERPIXEL(desktop_.format)); }

  bool TrySwitch(int width, int height, int bitCount) override {
    const Uint32 format = bitCount == 16 ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB565)
                                         : static_cast<Uint32>(desktop_.format);
    SDL_DisplayMode want{format, width, height, 0, nullptr};
    SDL_DisplayMode closest{};
    if (!SDL_GetClosestDisplayMode(index_, &want, &closest)) return false;
    if (closest.w != width || closest.h != height) return false;
    if (static_cast<int>(SDL_BITSPERPIXEL(closest.format)) != bitCount) return false;
    if (SDL_SetWindowDisplayMode(window_, &closest) != 0) return false;
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) return false;
    // SDL switches the mode only for a window that is shown: a hidden full-screen window keeps
    // the desktop's mode, and the display's current mode would report the desktop's size.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) == 0) SDL_ShowWindow(window_);
    SDL_DisplayMode current{};
    const bool taken = SDL_GetCurrentDisplayMode(index_, &current) == 0 && current.w == width &&
                       current.h == height &&
                       static_cast<int>(SDL_BITSPERPIXEL(current.format)) == bitCount;
    if (!taken) SDL_SetWindowFullscreen(window_, 0);
    return taken;
  }

 private:
  SDL_Window* window_;
  int index_;
  SDL_DisplayMode desktop_{};
};

TSdlDisplay::TSdlDisplay(const TDisplayRequest& request, TtfText* text, TModeGuardian& guardian)
    : text_(text),
      guardian_(guardian),
      width_(request.Width),
      height_(request.Height),
      back_(static_cast<std::size_t>(request.Width) * request.Height, 0) {
  window_ =
      SDL_CreateWindow(request.Caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       request.Width, request.Height, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (!window_) throw EPlatformError(SDL_GetError());
  backSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(back_.data(), width_, height_, 16, width_ * 2,
                                                    SDL_PIXELFORMAT_RGB565);
  if (!backSurface_) {
    const EPlatformError error(SDL_GetError());
    SDL_DestroyWindow(window_);
    throw error;
  }
  mode_ = TakeScreen(request);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_StartTextInput();
  if (WindowIsPictureSize()) presenter_ = TX11Presenter::Create(window_, width_, height_);
}

TSdlDisplay::~TSdlDisplay() {
  presenter_.reset();
  SDL_StopTextInput();
  SDL_FreeSurface(backSurface_);
  // Destroying the full-screen window puts the former display mode back.
  SDL_DestroyWindow(window_);
  if (guarded_) guardian_.Released();
}

// The exact mode, then the same size at the display's own depth, then the desktop. On X a mode
// is switched only with the guardian armed, so that the screen comes back whatever ends the
// saver; elsewhere (Wayland) a full-screen mode is the compositor's and ends with the process.
TScreenMode TSdlDisplay::TakeScreen(const TDisplayRequest& request) {
  const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  TScreenMode mode = TScreenMode::Desktop;
  const bool onX11 = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
  guarded_ = onX11 && guardian_.Arm(request.Width, request.Height);
  if (guarded_ || !onX11) {
    Switcher switcher(window_, index);
    mode = platform::TakeScreen(switcher, request);
    if (mode != TScreenMode::Desktop) guardian_.Taken();
  }
  if (mode == TScreenMode::Desktop) {
    if (guarded_) {
      guardian_.Released();
      guarded_ = false;
    }
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      const EPlatformError error(std::string("no full-screen window (") + SDL_GetError() + ")");
      SDL_FreeSurface(backSurface_);
      SDL_DestroyWindow(window_);
      throw error;
    }
  }
  CoverDisplay();
  return mode;
}

// A window manager sizes a full-screen window itself; without one (a bare X server) the window
// has to be placed over the whole display by hand.
void TSdlDisplay::CoverDisplay() {
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &bounds) != 0) return;
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  TX11Connection(window_).CoverArea(bounds.x, bounds.y, bounds.w, bounds.h);
}

TPicturePlacement TSdlDisplay::Placement() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return PlacePicture(w, h, width_, height_);
}

bool TSdlDisplay::WindowIsPictureSize() const {
  return Placement().OneToOne();
}

// The shared image, for as long as the window keeps the picture's size.
TX11Presenter* TSdlDisplay::Presenter() {
  if (presenter_ && !WindowIsPictureSize()) presenter_.reset();
  return presenter_.get();
}

SDL_Surface* TSdlDisplay::DirectScreen() const {
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  const bool direct = screen && screen->w == width_ && screen->h == height_ &&
                      screen->format->format == SDL_PIXELFORMAT_RGB565 && !SDL_MUSTLOCK(screen) &&
                      screen->pitch % 2 == 0;
  return direct ? screen : nullptr;
}

// In the exact display mode the frame is composed straight into memory the screen takes as it
// is: the shared image on X11, else the window's own framebuffer when it is 800 x 600 in 5-6-5.
TSurfaceMemory TSdlDisplay::BackSurface() {
  if (Presenter()) return presenter_->Surface();
  if (SDL_Surface* screen = DirectScreen()) {
    return {static_cast<std::uint16_t*>(screen->pixels), screen->pitch / 2, width_, height_};
  }
  return {back_.data(), width_, width_, height_};
}

TRect TSdlDisplay::TextOut(int x, int y, std::string_view text, const TFont& font,
                           TColor brushColor) {
  return text_ ? text_->Draw(BackSurface(), x, y, text, font, brushColor) : TRect{};
}

void TSdlDisplay::Flip() {
  if (Presenter()) {
    presenter_->Present();
    return;
  }
  if (!DirectScreen()) {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) throw EPlatformError(SDL_GetError());
    const TPicturePlacement placement = PlacePicture(screen->w, screen->h, width_, height_);
    const TRect& picture = placement.Picture;
    SDL_Rect target{picture.Left, picture.Top, picture.Width(), picture.Height()};
    if (placement.OneToOne()) {
      SDL_BlitSurface(backSurface_, nullptr, screen, &target);
    } else {
      if (screen != barsSurface_ || screen->w != barsWidth_ || screen->h != barsHeight_) {
        // The bars only need painting when the window's framebuffer is new.
        const Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
        for (int i = 0; i < placement.BarCount; ++i) {
          const TRect& bar = placement.Bars[static_cast<std::size_t>(i)];
          const SDL_Rect area{bar.Left, bar.Top, bar.Width(), bar.Height()};
          SDL_FillRect(screen, &area, black);
        }
        barsSurface_ = screen;
        barsWidth_ = screen->w;
        barsHeight_ = screen->h;
      }
      SDL_BlitScaled(backSurface_, nullptr, screen, &target);
    }
  }
  SDL_UpdateWindowSurface(window_);
}

}  // namespace platform
