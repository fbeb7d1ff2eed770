#include "platform/sdl/locker_window_backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/errors.h"
#include "platform/locker_window.h"
#include "platform/screen_placement.h"
#include "platform/ttf/ttf_text.h"

namespace platform {
namespace {

// A signal handler can do nothing but write a byte; the loop's poll() reads it as a close. The
// pipe is the process's one set of signal handlers, so it lives as long as the process.
int signalPipeWrite = -1;

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = write(signalPipeWrite, &byte, 1);
}

// Xlib reports a failed request only through its error handler, which takes no context. Errors
// from a window that the locker destroyed while a frame was on its way are expected: the window's
// DestroyNotify ends the saver right after.
thread_local int lastXError = 0;

int NoteXError(::Display*, XErrorEvent* error) {
  lastXError = error->error_code;
  return 0;
}

// The position of a colour channel's mask: its lowest bit and its width.
struct TChannel {
  int shift = 0;
  int bits = 0;
};

TChannel ChannelOf(unsigned long mask) {
  TChannel c;
  if (mask == 0) return c;
  while (!(mask & 1UL)) {
    mask >>= 1;
    ++c.shift;
  }
  while (mask & 1UL) {
    mask >>= 1;
    ++c.bits;
  }
  return c;
}

std::uint32_t Place(unsigned value8, TChannel c) {
  const unsigned value = c.bits >= 8 ? value8 << (c.bits - 8) : value8 >> (8 - c.bits);
  return static_cast<std::uint32_t>(value) << c.shift;
}

// The variable's text as a message can show it: on one line, and not at any length.
std::string Shown(const std::string& text) {
  std::string shown;
  for (const char c : text.substr(0, 40)) shown += c >= ' ' && c <= '~' ? c : '?';
  return text.size() > 40 ? shown + "..." : shown;
}

}  // namespace

struct TLockerWindowBackend::TConnection {
  ::Display* display = nullptr;
  ::Window window = 0;
  int width = 0;
  int height = 0;
  int depth = 0;
  Visual* visual = nullptr;
  bool destroyed = false;
  std::array<int, 2> signalPipe{-1, -1};

  ~TConnection() {
    if (display != nullptr) XCloseDisplay(display);
    for (int fd : signalPipe) {
      if (fd >= 0) close(fd);
    }
  }
};

// SIGTERM, SIGINT and SIGHUP written into the signal pipe, for as long as this lives: their
// default action comes back before the pipe closes, however start-up or the saver ends.
class TLockerWindowBackend::TSignalRoute {
 public:
  explicit TSignalRoute(int pipeWrite) {
    signalPipeWrite = pipeWrite;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
  }
  ~TSignalRoute() {
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
    signalPipeWrite = -1;
  }
  TSignalRoute(const TSignalRoute&) = delete;
  TSignalRoute& operator=(const TSignalRoute&) = delete;

 private:
  static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};
};

// The back surface in the picture's own 800 x 600 pixels, and a flip that scales it into the
// locker's window at its size now, converted to the window's pixel format.
class TLockerWindowBackend::TWindowDisplay : public TDisplayDevice {
 public:
  TWindowDisplay(TConnection& x, TTrueTypeText* text, int width, int height)
      : x_(x),
        text_(text),
        width_(width),
        height_(height),
        back_(static_cast<std::size_t>(width) * height) {
    const TChannel red = ChannelOf(x.visual->red_mask);
    const TChannel green = ChannelOf(x.visual->green_mask);
    const TChannel blue = ChannelOf(x.visual->blue_mask);
    if (x.visual->c_class != TrueColor || red.bits == 0 || green.bits == 0 || blue.bits == 0) {
      throw EPlatformError("the locker's window is not true colour: the picture cannot be drawn");
    }
    // Every 5-6-5 pixel as the window's pixel, once.
    pixelOf_.resize(65536);
    for (unsigned p = 0; p < 65536; ++p) {
      const unsigned r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
      pixelOf_[p] = Place(r5 << 3 | r5 >> 2, red) | Place(g6 << 2 | g6 >> 4, green) |
                    Place(b5 << 3 | b5 >> 2, blue);
    }
    gc_ = XCreateGC(x.display, x.window, 0, nullptr);
    // Xlib makes the context on its side and fails only for want of memory.
    if (gc_ == nullptr) throw EPlatformError("cannot create a graphics context (XCreateGC)");
  }
  ~TWindowDisplay() override {
    DropImage();
    if (gc_ != nullptr) XFreeGC(x_.display, gc_);
  }
  TWindowDisplay(const TWindowDisplay&) = delete;
  TWindowDisplay& operator=(const TWindowDisplay&) = delete;

  TSurfaceMemory BackSurface() override { return {back_.data(), width_, width_, height_}; }

  TRect TextOut(int x, int y, std::string_view text, const TFont& font, TColor brush) override {
    return text_ ? text_->Draw(BackSurface(), x, y, text, font, brush) : TRect{};
  }

  void Flip() override {
    if (x_.destroyed || x_.width <= 0 || x_.height <= 0) return;
    if (image_ == nullptr || imageWidth_ != x_.width || imageHeight_ != x_.height) MakeImage();
    const TRect& picture = picture_;
    if (picture.Width() > 0 && picture.Height() > 0) {
      if (image_->bits_per_pixel == 32) {
        Scale<std::uint32_t>(picture);
      } else {
        Scale<std::uint16_t>(picture);
      }
    }
    // The whole window, bars included: the locker may have painted over them.
    XPutImage(x_.display, x_.window, gc_, image_, 0, 0, 0, 0, static_cast<unsigned>(imageWidth_),
              static_cast<unsigned>(imageHeight_));
    XFlush(x_.display);
  }

 private:
  // Pixel repetition: each window pixel of the picture shows the picture pixel it falls in.
  template <class Pixel>
  void Scale(const TRect& picture) {
    const int w = picture.Width();
    const int h = picture.Height();
    for (int dy = 0; dy < h; ++dy) {
      const std::uint16_t* source = &back_[static_cast<std::size_t>(dy * height_ / h) * width_];
      auto* target =
          reinterpret_cast<Pixel*>(image_->data + static_cast<std::ptrdiff_t>(picture.Top + dy) *
                                                      image_->bytes_per_line) +
          picture.Left;
      for (int dx = 0; dx < w; ++dx)
        target[dx] = static_cast<Pixel>(pixelOf_[source[sourceX_[dx]]]);
    }
  }

  void MakeImage() {
    DropImage();
    image_ =
        XCreateImage(x_.display, x_.visual, static_cast<unsigned>(x_.depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(x_.width), static_cast<unsigned>(x_.height), 32, 0);
    if (image_ == nullptr) throw EPlatformError("cannot create the window's image (XCreateImage)");
    if (image_->bits_per_pixel != 32 && image_->bits_per_pixel != 16) {
      throw EPlatformError("the locker's window has a pixel format the saver cannot draw");
    }
    // Zero is black in a true-colour visual: the bars.
    pixels_.assign(static_cast<std::size_t>(image_->bytes_per_line) * x_.height, 0);
    image_->data = pixels_.data();
    imageWidth_ = x_.width;
    imageHeight_ = x_.height;
    // Where the picture goes and which column each of its window columns shows: fixed until the
    // window's size changes.
    picture_ = PlacePicture(x_.width, x_.height, width_, height_).Picture;
    const int w = std::max(picture_.Width(), 0);
    sourceX_.resize(static_cast<std::size_t>(w));
    for (int dx = 0; dx < w; ++dx) sourceX_[dx] = static_cast<int>(std::int64_t{dx} * width_ / w);
  }

  void DropImage() {
    if (image_ == nullptr) return;
    image_->data = nullptr;  // the vector's memory
    XDestroyImage(image_);
    image_ = nullptr;
  }

  TConnection& x_;
  TTrueTypeText* text_;
  int width_;
  int height_;
  std::vector<std::uint16_t> back_;
  std::vector<std::uint32_t> pixelOf_;
  TRect picture_;
  std::vector<int> sourceX_;
  std::vector<char> pixels_;
  XImage* image_ = nullptr;
  int imageWidth_ = 0;
  int imageHeight_ = 0;
  GC gc_ = nullptr;
};

TLockerWindowBackend::TLockerWindowBackend(const std::string& windowVariable)
    : x_(std::make_unique<TConnection>()) {
  const std::optional<std::uint32_t> id = ParseLockerWindow(windowVariable);
  if (!id) {
    throw EPlatformError(std::string(kLockerWindowVariable) + "=\"" + Shown(windowVariable) +
                         "\" is not a window id (a decimal or 0x-hexadecimal number)");
  }
  x_->display = XOpenDisplay(nullptr);
  if (x_->display == nullptr) {
    throw EPlatformError(std::string("cannot open the display for the window in ") +
                         kLockerWindowVariable);
  }
  XSetErrorHandler(NoteXError);
  x_->window = *id;
  XWindowAttributes attributes{};
  lastXError = 0;
  const Status found = XGetWindowAttributes(x_->display, x_->window, &attributes);
  if (!found || lastXError != 0) {
    throw EPlatformError(std::string(kLockerWindowVariable) + "=\"" + Shown(windowVariable) +
                         "\" names no window on this display");
  }
  x_->width = attributes.width;
  x_->height = attributes.height;
  x_->depth = attributes.depth;
  x_->visual = attributes.visual;
  // Only the window's size and its end: its input belongs to the locker.
  XSelectInput(x_->display, x_->window, StructureNotifyMask);
  XSync(x_->display, False);

  if (pipe2(x_->signalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
    const int error = errno;
    throw EPlatformError(std::string("cannot make the signal pipe (pipe2: ") +
                         std::strerror(error) + ")");
  }
  signals_ = std::make_unique<TSignalRoute>(x_->signalPipe[1]);

  text_ = std::make_unique<TTrueTypeText>();
  if (!text_->Available()) text_.reset();
}

TLockerWindowBackend::~TLockerWindowBackend() = default;

std::unique_ptr<TDisplayDevice> TLockerWindowBackend::OpenDisplay(const TDisplayRequest& request) {
  return std::make_unique<TWindowDisplay>(*x_, text_.get(), request.Width, request.Height);
}

void TLockerWindowBackend::TakeEvents() {
  char bytes[16];
  bool signalled = false;
  while (read(x_->signalPipe[0], bytes, sizeof bytes) > 0) signalled = true;
  while (XPending(x_->display) > 0) {
    XEvent event;
    XNextEvent(x_->display, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == x_->window) {
      x_->width = event.xconfigure.width;
      x_->height = event.xconfigure.height;
    } else if (event.type == DestroyNotify && event.xdestroywindow.window == x_->window) {
      x_->destroyed = true;
    }
  }
  if (signalled || x_->destroyed) pending_.push_back(TEvent{TEvent::Kind::Close});
}

bool TLockerWindowBackend::WaitEvent(TEvent& event, std::optional<std::uint32_t> timeoutMs) {
  const std::uint64_t deadline = clock_.Milliseconds() + timeoutMs.value_or(0);
  while (pending_.empty()) {
    TakeEvents();
    if (!pending_.empty()) break;
    int wait = -1;
    if (timeoutMs) {
      wait = clock_.MillisecondsUntil(deadline);
      if (wait == 0) return false;
    }
    std::array<pollfd, 2> fds{
        {{ConnectionNumber(x_->display), POLLIN, 0}, {x_->signalPipe[0], POLLIN, 0}}};
    poll(fds.data(), fds.size(), wait);
  }
  event = pending_.front();
  pending_.pop_front();
  return true;
}

int TLockerWindowBackend::ShowCursor(bool show) {
  // Counted as the system would, but the pointer is the locker's: it is left as it is.
  cursorCount_ += show ? 1 : -1;
  return cursorCount_;
}

std::uint32_t TLockerWindowBackend::TimeGetTime() {
  return static_cast<std::uint32_t>(clock_.Milliseconds());
}

bool TLockerWindowBackend::QueryPerformanceCounter(std::int64_t& count) {
  count = clock_.Nanoseconds();
  return true;
}

void TLockerWindowBackend::ShowErrorBox(const std::string& title, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
}

}  // namespace platform
