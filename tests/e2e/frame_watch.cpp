// frame_watch CHANGES [SECONDS]: waits until the picture on the X screen (or in the window that
// FRAME_WATCH_WINDOW names) has changed CHANGES times, or fails after SECONDS (default 60). The
// end-to-end tests wait on it instead of sleeping for a guessed time: every new frame of the saver
// changes the picture, so CHANGES changes mean at least that many frames shown less the odd change
// that was not a frame (the window mapped, the mode switched). On a slow machine the wait only gets
// longer.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <thread>

namespace {

// A hash of the whole window's contents; 0 when it cannot be read (while a mode changes).
std::size_t ScreenHash(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 0;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return 0;
  const std::string_view bytes(image->data,
                               static_cast<std::size_t>(image->bytes_per_line) * image->height);
  const std::size_t hash = std::hash<std::string_view>{}(bytes) | 1;
  XDestroyImage(image);
  return hash;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: frame_watch CHANGES [SECONDS]\n");
    return 2;
  }
  const int wanted = std::atoi(argv[1]);
  const int seconds = argc == 3 ? std::atoi(argv[2]) : 60;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "frame_watch: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);  // a read that races a mode change fails; the next one works
  // A rootless server's root window (Xwayland's) shows nothing: FRAME_WATCH_WINDOW then names
  // the window to watch, in decimal or 0x hexadecimal.
  const char* named = std::getenv("FRAME_WATCH_WINDOW");
  const Window watched = named != nullptr && *named != '\0' ? std::strtoul(named, nullptr, 0)
                                                            : DefaultRootWindow(display);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::size_t last = ScreenHash(display, watched);
  int changes = 0;
  while (changes < wanted) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "frame_watch: %d of %d picture changes in %d s\n", changes, wanted,
                   seconds);
      XCloseDisplay(display);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const std::size_t hash = ScreenHash(display, watched);
    if (hash != 0 && hash != last) {
      ++changes;
      last = hash;
    }
  }
  XCloseDisplay(display);
  return 0;
}
