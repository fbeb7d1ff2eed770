// test_window WIDTH HEIGHT: makes a plain top-level window at (0, 0), as a screen locker makes
// one for its saver, prints its id and keeps it until SIGTERM, then destroys it and exits.
#include <X11/Xlib.h>

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t ended = 0;
void OnTerm(int) {
  ended = 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: test_window WIDTH HEIGHT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "test_window: cannot open the display\n");
    return 1;
  }
  std::signal(SIGTERM, OnTerm);
  const Window window = XCreateSimpleWindow(
      display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(std::atoi(argv[1])),
      static_cast<unsigned>(std::atoi(argv[2])), 0, 0, BlackPixel(display, DefaultScreen(display)));
  XStoreName(display, window, "test_window");
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("%lu\n", window);
  std::fflush(stdout);
  while (!ended) pause();
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
