#include "platform/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "platform/framework/errors.h"
#include "platform/sdl/sdl_error.h"
#include "platform/sdl/sdl_x11_window.h"
#include "platform/ttf/ttf_text.h"
#include "platform/x11/x11_connection.h"

namespace platform::sdl {

// The display modes as the fallback order sees them. SDL may offer a larger mode than the one
// asked for, or one at another depth: anything but the size and depth asked for counts as
// refused, and so does a switch after which the display is not in that mode.
class TSdlDisplay::TSwitcher : public TModeSwitcher {
 public:
  TSwitcher(SDL_Window* window, int index, const TFaultPoints<TSdlDisplayStep>& faults)
      : window_(window), index_(index), faults_(faults) {
    // Unread, the desktop's depth is unknown (0), and the fallback order does not try it.
    if (faults_.Fails(TSdlDisplayStep::ReadDesktopMode) ||
        SDL_GetDesktopDisplayMode(index_, &desktop_) != 0) {
      desktop_ = SDL_DisplayMode{};
    }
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
    if (faults_.Fails(TSdlDisplayStep::SwitchMode) ||
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
      return false;
    }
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
  const TFaultPoints<TSdlDisplayStep>& faults_;
  SDL_DisplayMode desktop_{};
};

TSdlDisplay::TSdlDisplay(const TDisplayRequest& request, ttf::TTrueTypeText* text,
                         TModeGuardian& guardian, TFaultPoints<TSdlDisplayStep> faults)
    : TPaintedTextDisplay(text),
      guardian_(guardian),
      faults_(std::move(faults)),
      width_(request.Width),
      height_(request.Height),
      back_(static_cast<std::size_t>(request.Width) * request.Height, 0) {
  // Each step's result is owned as soon as it is had: a failure (or a throw) at any later step
  // gives it back with the members.
  if (!faults_.Fails(TSdlDisplayStep::CreateWindow)) {
    window_.reset(SDL_CreateWindow(request.Caption.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, request.Width, request.Height,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
  }
  if (!window_) throw EPlatformError(SdlFailure("cannot create the window", "SDL_CreateWindow"));
  x11Window_ = X11WindowOf(Window());
  // Selected before the screen is read and taken, so that no change falls between. SDL hands on
  // RandR's notices and the covers' events only as the window system's own.
  if (x11Window_) {
    layoutNotices_.emplace(*x11Window_);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  if (!faults_.Fails(TSdlDisplayStep::CreateBackSurface)) {
    backSurface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(back_.data(), width_, height_, 16,
                                                          width_ * 2, SDL_PIXELFORMAT_RGB565));
  }
  if (!backSurface_) {
    throw EPlatformError(
        SdlFailure("cannot create the back surface", "SDL_CreateRGBSurfaceWithFormatFrom"));
  }
  mode_ = TakeScreen(request);
  if (primaryMode_) {
    covers_.emplace(*x11Window_, primaryMode_->OtherAreas());
    covers_->ShowPointer(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE);
  }
  faults_.Fails(TSdlDisplayStep::ShowWindow);  // cannot fail; a test's hook may throw here
  SDL_ShowWindow(Window());
  SDL_RaiseWindow(Window());
  textInput_.emplace();
  if (x11Window_ && !faults_.Fails(TSdlDisplayStep::CreateFramebuffer)) {
    try {
      framebuffer_.emplace(*x11Window_, width_, height_, "the saver's window");
    } catch (const EPlatformError&) {
      // A window whose pixels the framebuffer cannot draw: SDL's own framebuffer draws any.
    }
  }
  // The size SDL holds now; from here on it changes only with a size-changed event.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(Window(), &width, &height);
  Resized(width, height);
}

TSdlDisplay::~TSdlDisplay() = default;

// On X the saver switches the primary monitor's mode itself through RandR: SDL's own switch sets
// the screen to the size of the mode, which on several monitors cannot hold them all, and its
// way back can then switch the primary monitor off. The fallback order's depth is the desktop's
// as SDL reads it; RandR cannot change it.
class TSdlDisplay::TX11Switcher : public TModeSwitcher {
 public:
  TX11Switcher(x11::TX11PrimaryMode& primary, SDL_Window* window, int index,
               const TFaultPoints<TSdlDisplayStep>& faults)
      : primary_(primary),
        depth_(TSwitcher(window, index, faults).CurrentBitCount()),
        faults_(faults) {}

  int CurrentBitCount() override { return depth_; }

  bool TrySwitch(int width, int height, int bitCount) override {
    if (bitCount != depth_ || faults_.Fails(TSdlDisplayStep::SwitchMode)) return false;
    return primary_.Switch(width, height);
  }

 private:
  x11::TX11PrimaryMode& primary_;
  int depth_;
  const TFaultPoints<TSdlDisplayStep>& faults_;
};

// The exact mode, then the same size at the display's own depth, then the desktop. On X a mode
// is switched only with the guardian armed, so that the screen comes back whatever ends the
// saver; elsewhere (another SDL driver) a full-screen mode is the system's to end with the
// process.
TScreenMode TSdlDisplay::TakeScreen(const TDisplayRequest& request) {
  const int index = std::max(SDL_GetWindowDisplayIndex(Window()), 0);
  TScreenMode mode = TScreenMode::Desktop;
  if (x11Window_) {
    primaryMode_.emplace(*x11Window_);
    if (primaryMode_->Available()) guard_.Arm(guardian_, request.Width, request.Height);
    if (guard_.Armed()) {
      TX11Switcher switcher(*primaryMode_, Window(), index, faults_);
      mode = platform::TakeScreen(switcher, request);
      if (mode != TScreenMode::Desktop) guard_.Taken();
    }
  } else {
    TSwitcher switcher(Window(), index, faults_);
    mode = platform::TakeScreen(switcher, request);
  }
  if (mode == TScreenMode::Desktop || x11Window_) {
    if (mode == TScreenMode::Desktop) guard_.Release();
    // On X the window covers the primary monitor as it is now, whatever its mode.
    if (faults_.Fails(TSdlDisplayStep::CoverDesktop) ||
        SDL_SetWindowFullscreen(Window(), SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
      // Not even the desktop as it is: no mode at all could be had.
      throw EDisplayModeRefused(SdlFailure("no full-screen mode", "SDL_SetWindowFullscreen"));
    }
  }
  CoverDisplay(primaryMode_ ? primaryMode_->PrimaryArea() : std::nullopt);
  return mode;
}

// A window manager sizes a full-screen window itself; without one (a bare X server) the window
// has to be placed over the whole display by hand. On X, RandR says where the primary monitor
// is now: SDL's figures are those of before the switch.
void TSdlDisplay::CoverDisplay(const std::optional<TRect>& primary) {
  SDL_Rect bounds{};
  if (primary) {
    bounds = {primary->Left, primary->Top, primary->Width(), primary->Height()};
  } else if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(Window()), 0), &bounds) != 0) {
    return;
  }
  covered_ = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
  SDL_SetWindowPosition(Window(), bounds.x, bounds.y);
  SDL_SetWindowSize(Window(), bounds.w, bounds.h);
  if (x11Window_)
    x11::TX11Connection(*x11Window_).CoverArea(bounds.x, bounds.y, bounds.w, bounds.h);
}

bool TSdlDisplay::NoteLayoutChange(const SDL_Event& event) {
  const _XEvent* xEvent = layoutNotices_ ? X11EventOf(event) : nullptr;
  if (!xEvent || !layoutNotices_->IsChange(*xEvent)) return false;
  layoutChanged_ = true;
  return true;
}

// The monitors as they are now, whoever changed them: the saver takes what it finds and switches
// nothing back (the mode it switched is given back at the end, if it still applies).
void TSdlDisplay::FollowLayout() {
  if (!layoutChanged_) return;
  layoutChanged_ = false;
  if (!primaryMode_) return;
  const std::optional<TRect> primary = primaryMode_->PrimaryArea();
  // With no monitor lit at all the window stays where it was, for the next to come.
  if (primary && *primary != covered_) {
    CoverDisplay(primary);
    // SDL tells the new size too, later; the picture is placed now, between frames.
    Resized(primary->Width(), primary->Height());
  }
  if (covers_) covers_->Cover(primaryMode_->OtherAreas());
}

void TSdlDisplay::Resized(int width, int height) {
  placement_ = PlacePicture(width, height, width_, height_);
  if (framebuffer_) framebuffer_->Resize(width, height);
}

void TSdlDisplay::Exposed() {
  // SDL's own framebuffer is sent whole with every frame.
  if (framebuffer_) framebuffer_->Exposed();
}

std::optional<TEvent> TSdlDisplay::CoverEvent(const SDL_Event& event) const {
  const _XEvent* xEvent = covers_ ? X11EventOf(event) : nullptr;
  if (!xEvent) return std::nullopt;
  const std::optional<x11::TCoverInput> input = covers_->Translate(*xEvent);
  if (!input) return std::nullopt;
  if (input->What == x11::TCoverInput::Kind::Key) return TEvent{TEvent::Kind::KeyPress, input->Key};
  const TPoint at =
      Placement().ScreenToPicture({input->ScreenX, input->ScreenY}, {covered_.Left, covered_.Top});
  return TEvent{TEvent::Kind::MouseMove, 0, at.X, at.Y};
}

void TSdlDisplay::ShowCoverPointer(bool visible) {
  if (covers_) covers_->ShowPointer(visible);
}

SDL_Surface* TSdlDisplay::DirectScreen() const {
  SDL_Surface* screen = SDL_GetWindowSurface(Window());
  const bool direct = screen && screen->w == width_ && screen->h == height_ &&
                      screen->format->format == SDL_PIXELFORMAT_RGB565 && !SDL_MUSTLOCK(screen) &&
                      screen->pitch % 2 == 0;
  return direct ? screen : nullptr;
}

// On X11 the framebuffer says where the frame is composed. Elsewhere, in the exact display mode,
// the frame is composed straight into the window's own framebuffer when it is 800 x 600 in 5-6-5.
TSurfaceMemory TSdlDisplay::BackSurface() {
  if (framebuffer_) return framebuffer_->Surface();
  composedOnScreen_ = DirectScreen();
  if (SDL_Surface* screen = composedOnScreen_) {
    return {static_cast<std::uint16_t*>(screen->pixels), screen->pitch / 2, width_, height_};
  }
  return {back_.data(), width_, width_, height_};
}

void TSdlDisplay::Flip(simd::TKernelSet kernels) {
  if (framebuffer_) {
    framebuffer_->Present(kernels);
    return;
  }
  FlipThroughSdl();
}

void TSdlDisplay::FlipThroughSdl() {
  if (!composedOnScreen_) {
    SDL_Surface* screen = SDL_GetWindowSurface(Window());
    if (!screen) {
      throw EPlatformError(
          SdlFailure("cannot reach the window's framebuffer", "SDL_GetWindowSurface"));
    }
    const TPicturePlacement placement = PlacePicture(screen->w, screen->h, width_, height_);
    const TRect& picture = placement.Picture;
    SDL_Rect target{picture.Left, picture.Top, picture.Width(), picture.Height()};
    if (placement.OneToOne()) {
      SDL_BlitSurface(backSurface_.get(), nullptr, screen, &target);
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
      SDL_BlitScaled(backSurface_.get(), nullptr, screen, &target);
    }
  }
  SDL_UpdateWindowSurface(Window());
}

}  // namespace platform::sdl
