#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <poll.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backend_factory.h"
#include "platform/errors.h"
#include "platform/sdl/x11_connection.h"
#include "platform/sdl/x11_presenter.h"
#include "platform/ttf/ttf_text.h"

namespace platform {
namespace {

// SDL turns SIGINT and SIGTERM into a quit event itself; a hang-up is passed on as SIGTERM so
// that it ends the loop the same clean way. Nothing else happens inside the handler.
void OnHangUp(int) {
  std::raise(SIGTERM);
}

// Decodes one UTF-8 sequence; returns 0 for a malformed one.
char32_t DecodeUtf8(const char*& p) {
  const auto lead = static_cast<unsigned char>(*p++);
  int extra = lead < 0x80 ? 0 : lead >> 5 == 6 ? 1 : lead >> 4 == 14 ? 2 : lead >> 3 == 30 ? 3 : -1;
  if (extra < 0) return 0;
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    const auto next = static_cast<unsigned char>(*p);
    if (next >> 6 != 2) return 0;
    code = code << 6 | (next & 0x3F);
    ++p;
  }
  return code;
}

// Keys that type a character on the saver's home platform but bring no text input here.
char32_t ControlCharacter(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return U'\r';
    case SDLK_ESCAPE:
      return 0x1B;
    case SDLK_BACKSPACE:
      return 0x08;
    case SDLK_TAB:
      return U'\t';
    default:
      break;
  }
  if ((key.mod & KMOD_CTRL) != 0 && key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return static_cast<char32_t>(key.sym - SDLK_a + 1);
  }
  return 0;
}

}  // namespace

class SdlBackend::Display : public TDisplayDevice {
 public:
  Display(SdlBackend& owner, const TDisplayRequest& request)
      : owner_(owner),
        width_(request.Width),
        height_(request.Height),
        back_(static_cast<std::size_t>(request.Width) * request.Height, 0) {
    window_ =
        SDL_CreateWindow(request.Caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         request.Width, request.Height, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!window_) throw EPlatformError(SDL_GetError());
    if (!TakeScreen(request)) {
      SDL_DestroyWindow(window_);
      throw EPlatformError("no full-screen display mode");
    }
    backSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(back_.data(), width_, height_, 16, width_ * 2,
                                                      SDL_PIXELFORMAT_RGB565);
    if (!backSurface_) {
      SDL_DestroyWindow(window_);
      throw EPlatformError(SDL_GetError());
    }
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    SDL_StartTextInput();
    if (WindowIsPictureSize()) presenter_ = TX11Presenter::Create(window_, width_, height_);
    owner_.display_ = this;
    const TX11Connection x11(window_);
    if (x11.Open()) owner_.x11_ = x11;
  }

  ~Display() override {
    owner_.display_ = nullptr;
    owner_.x11_.reset();
    presenter_.reset();
    SDL_StopTextInput();
    SDL_FreeSurface(backSurface_);
    // Destroying the full-screen window puts the former display mode back.
    SDL_DestroyWindow(window_);
  }

  // In the exact display mode the frame is composed straight into memory the screen takes as it
  // is: the shared image on X11, else the window's own framebuffer when it is 800 x 600 in 5-6-5.
  TSurfaceMemory BackSurface() override {
    if (Presenter()) return presenter_->Surface();
    if (SDL_Surface* screen = DirectScreen()) {
      return {static_cast<std::uint16_t*>(screen->pixels), screen->pitch / 2, width_, height_};
    }
    return {back_.data(), width_, width_, height_};
  }

  TRect TextOut(int x, int y, std::string_view text, const TFont& font,
                TColor brushColor) override {
    return owner_.text_ ? owner_.text_->Draw(BackSurface(), x, y, text, font, brushColor) : TRect{};
  }

  void Flip() override {
    if (Presenter()) {
      presenter_->Present();
      return;
    }
    if (!DirectScreen()) {
      SDL_Surface* screen = SDL_GetWindowSurface(window_);
      if (!screen) throw EPlatformError(SDL_GetError());
      SDL_Rect target = PictureRect(screen->w, screen->h);
      if (target.w == width_ && target.h == height_) {
        SDL_BlitSurface(backSurface_, nullptr, screen, &target);
      } else {
        if (screen != barsSurface_ || screen->w != barsWidth_ || screen->h != barsHeight_) {
          // The bars only need painting when the window's framebuffer is new.
          SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
          barsSurface_ = screen;
          barsWidth_ = screen->w;
          barsHeight_ = screen->h;
        }
        SDL_BlitScaled(backSurface_, nullptr, screen, &target);
      }
    }
    SDL_UpdateWindowSurface(window_);
  }

  // Window coordinates to the picture's own 800 x 600 space.
  void MapPointer(int& x, int& y) const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const SDL_Rect r = PictureRect(w, h);
    if (r.w <= 0 || r.h <= 0) return;
    x = static_cast<int>(static_cast<long long>(x - r.x) * width_ / r.w);
    y = static_cast<int>(static_cast<long long>(y - r.y) * height_ / r.h);
  }

 private:
  bool WindowIsPictureSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w == width_ && h == height_;
  }

  // The shared image, for as long as the window keeps the picture's size.
  TX11Presenter* Presenter() {
    if (presenter_ && !WindowIsPictureSize()) presenter_.reset();
    return presenter_.get();
  }

  SDL_Surface* DirectScreen() const {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    const bool direct = screen && screen->w == width_ && screen->h == height_ &&
                        screen->format->format == SDL_PIXELFORMAT_RGB565 && !SDL_MUSTLOCK(screen) &&
                        screen->pitch % 2 == 0;
    return direct ? screen : nullptr;
  }

  // The largest rectangle of the picture's shape centred in a window of w x h.
  SDL_Rect PictureRect(int w, int h) const {
    if (w == width_ && h == height_) return {0, 0, w, h};
    int pw = w;
    int ph = static_cast<int>(static_cast<long long>(w) * height_ / width_);
    if (ph > h) {
      ph = h;
      pw = static_cast<int>(static_cast<long long>(h) * width_ / height_);
    }
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
  }

  // Asks for the exact mode, then the same size at the display's own depth, then the desktop.
  // SDL may pick a larger mode than the one asked for: anything but the size asked for is
  // treated as refused.
  bool TakeScreen(const TDisplayRequest& request) {
    const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(index, &desktop);
    const Uint32 exact =
        request.BitCount == 16 ? static_cast<Uint32>(SDL_PIXELFORMAT_RGB565) : desktop.format;
    for (const Uint32 format : {exact, desktop.format}) {
      if (TryMode(index, format, request.BitCount, format == exact)) {
        CoverDisplay(index);
        return true;
      }
    }
    CoverDisplay(index);
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  }

  // A window manager sizes a full-screen window itself; without one (a bare X server) the window
  // has to be placed over the whole display by hand.
  void CoverDisplay(int index) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(index, &bounds) != 0) return;
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  }

  bool TryMode(int index, Uint32 format, int bits, bool exactDepth) {
    SDL_DisplayMode want{format, width_, height_, 0, nullptr};
    SDL_DisplayMode closest{};
    if (!SDL_GetClosestDisplayMode(index, &want, &closest)) return false;
    if (closest.w != width_ || closest.h != height_) return false;
    if (exactDepth && static_cast<int>(SDL_BITSPERPIXEL(closest.format)) != bits) return false;
    if (SDL_SetWindowDisplayMode(window_, &closest) != 0) return false;
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) return false;
    SDL_DisplayMode current{};
    const bool taken = SDL_GetCurrentDisplayMode(index, &current) == 0 && current.w == width_ &&
                       current.h == height_ &&
                       (!exactDepth || static_cast<int>(SDL_BITSPERPIXEL(current.format)) == bits);
    if (!taken) SDL_SetWindowFullscreen(window_, 0);
    return taken;
  }

  SdlBackend& owner_;
  int width_;
  int height_;
  std::vector<std::uint16_t> back_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* backSurface_ = nullptr;
  std::unique_ptr<TX11Presenter> presenter_;
  SDL_Surface* barsSurface_ = nullptr;
  int barsWidth_ = 0;
  int barsHeight_ = 0;
};

SdlBackend::SdlBackend() {
  // Without a session's display SDL would fall back to drivers that show nothing at all.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    throw EPlatformError("no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  // A saver started in the background inherits an ignored SIGINT; it must still end on one.
  // With the default action in place SDL turns SIGINT and SIGTERM into a quit event.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "1");
  // The frame is a plain copy to the window: the system's own framebuffer (shared memory on X11)
  // does it without a GPU context, and SDL then never has to recreate the window for one.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only video: an open joystick or sensor subsystem makes SDL wake up every millisecond.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw EPlatformError(std::string("cannot open the display (") + SDL_GetError() + ")");
  }
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    SDL_Quit();
    throw EPlatformError("no display to run on (only SDL's " + driver + " driver is available)");
  }
  struct sigaction hangUp {};
  hangUp.sa_handler = OnHangUp;
  sigemptyset(&hangUp.sa_mask);
  sigaction(SIGHUP, &hangUp, nullptr);
  text_ = std::make_unique<TtfText>();
  if (!text_->Available()) text_.reset();
}

SdlBackend::~SdlBackend() {
  text_.reset();
  SDL_ShowCursor(SDL_ENABLE);
  SDL_Quit();
}

std::unique_ptr<TDisplayDevice> SdlBackend::OpenDisplay(const TDisplayRequest& request) {
  return std::make_unique<Display>(*this, request);
}

bool SdlBackend::WaitEvent(TEvent& event, std::optional<std::uint32_t> timeoutMs) {
  using std::chrono::milliseconds;
  // The due time is a whole millisecond of the frame clock. Waking a fraction of a millisecond
  // before it would cost a second wait and a late frame, so each wait is rounded up.
  const auto deadline =
      timeoutMs ? origin_ + milliseconds(ClockMilliseconds() + *timeoutMs) : Clock::time_point{};
  // With a frame due later, what comes meanwhile is taken once, after the sleep: right after a
  // frame there is seldom anything but the server's report of it, and each read is a system call.
  bool take = !timeoutMs || *timeoutMs == 0;
  while (pending_.empty()) {
    if (x11_ && take) {
      TakeX11Events();
      if (!pending_.empty()) break;
    }
    take = true;
    int wait = -1;
    if (timeoutMs) {
      const auto now = Clock::now();
      if (now >= deadline) return false;
      wait = static_cast<int>(std::chrono::ceil<milliseconds>(deadline - now).count());
    }
    if (x11_ && timeoutMs) {
      // A frame is due: sleep until then, and take what came meanwhile in one pass when it is.
      if (poll(nullptr, 0, wait) != 0) passDue_ = true;  // a signal
      continue;
    }
    if (x11_) {
      const auto untilPass = std::chrono::ceil<milliseconds>(nextPass_ - Clock::now()).count();
      if (wait < 0 || untilPass < wait) wait = static_cast<int>(std::max<long long>(untilPass, 0));
      pollfd socket{x11_->Socket(), POLLIN, 0};
      // Readable, interrupted by a signal, or broken: a pass over the queue finds out which.
      if (poll(&socket, 1, wait) != 0) passDue_ = true;
      continue;
    }
    SDL_Event sdlEvent;
    if (SDL_WaitEventTimeout(&sdlEvent, wait) == 1) Translate(sdlEvent);
  }
  event = pending_.front();
  pending_.pop_front();
  return true;
}

// On X11 the backend lets SDL pass over its event queue once per frame: it sleeps until the frame
// is due and takes whatever came meanwhile, up to a frame late, in one pass. SDL_WaitEventTimeout
// would pass over the queue several times per frame, each pass a handful of reads that find
// nothing, and every report of a finished frame from the server would wake it. With no frame due
// (the saver inactive) it sleeps on the connection's socket instead. What does not arrive on the
// socket (a signal turned into a quit event, an input method's text) is picked up by a pass at
// least every kQueuePassInterval, and at once when a signal cuts the sleep short.
void SdlBackend::TakeX11Events() {
  const auto now = Clock::now();
  const bool arrived = x11_->ReadEvents();
  if (passDue_ || arrived || now >= nextPass_) {
    SDL_PumpEvents();
    passDue_ = false;
    nextPass_ = now + kQueuePassInterval;
  }
  SDL_Event sdlEvent;
  while (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    Translate(sdlEvent);
  }
}

std::uint64_t SdlBackend::ClockMilliseconds() const {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - origin_).count());
}

void SdlBackend::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_TEXTINPUT:
      for (const char* p = e.text.text; *p != '\0';) {
        if (const char32_t key = DecodeUtf8(p)) pending_.push_back({TEvent::Kind::KeyPress, key});
      }
      break;
    case SDL_KEYDOWN:
      if (const char32_t key = ControlCharacter(e.key.keysym)) {
        pending_.push_back({TEvent::Kind::KeyPress, key});
      }
      break;
    case SDL_MOUSEMOTION: {
      int x = e.motion.x;
      int y = e.motion.y;
      if (display_) display_->MapPointer(x, y);
      pending_.push_back({TEvent::Kind::MouseMove, 0, x, y});
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        pending_.push_back({TEvent::Kind::Activate});
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pending_.push_back({TEvent::Kind::Deactivate});
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        pending_.push_back({TEvent::Kind::Close});
      }
      break;
    case SDL_QUIT:
      pending_.push_back({TEvent::Kind::Close});
      break;
    default:
      break;
  }
}

int SdlBackend::ShowCursor(bool show) {
  cursorCount_ += show ? 1 : -1;
  SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return cursorCount_;
}

std::uint32_t SdlBackend::TimeGetTime() {
  return static_cast<std::uint32_t>(SDL_GetTicks64());
}

bool SdlBackend::QueryPerformanceCounter(std::int64_t& count) {
  count = static_cast<std::int64_t>(SDL_GetPerformanceCounter());
  return true;
}

void SdlBackend::ShowErrorBox(const std::string& title, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

std::unique_ptr<TBackend> CreateBackend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace platform
