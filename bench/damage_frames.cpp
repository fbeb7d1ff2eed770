// damage_frames SECONDS [WINDOW]: counts the frames the X screen shows over SECONDS, as bursts of
// damage to the root window and everything in it (XDamage), and prints the count. A frame may
// reach the server as more than one request (bars, picture): damage that comes within a few
// milliseconds of the last is the same burst. Nothing is read back from the screen, so that
// counting costs the server next to nothing beside the saver it measures. Given a WINDOW id, it
// counts that window's damage instead: where the server redirects top-level windows (Xwayland),
// drawing in them never damages the root.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSameBurst = std::chrono::milliseconds(4);

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: damage_frames SECONDS [WINDOW]\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const Window given = argc == 3 ? std::strtoul(argv[2], nullptr, 0) : 0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "damage_frames: cannot open the display\n");
    return 1;
  }
  int eventBase = 0;
  int errorBase = 0;
  if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
    std::fprintf(stderr, "damage_frames: the server has no DAMAGE extension\n");
    return 1;
  }
  const Damage damage = XDamageCreate(display, given != 0 ? given : DefaultRootWindow(display),
                                      XDamageReportNonEmpty);
  XSync(display, False);
  // The server reports the drawable's contents as damage when the object is made: not a frame.
  while (XPending(display) != 0) {
    XEvent event;
    XNextEvent(display, &event);
  }
  XDamageSubtract(display, damage, 0, 0);
  XSync(display, False);
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(seconds));
  Clock::time_point last{};
  long bursts = 0;
  for (;;) {
    const auto now = Clock::now();
    if (now >= end) break;
    if (XPending(display) == 0) {
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
      poll(&fd, 1, static_cast<int>(left) + 1);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != eventBase + XDamageNotify) continue;
    XDamageSubtract(display, damage, 0, 0);
    const auto at = Clock::now();
    if (at - last > kSameBurst) ++bursts;
    last = at;
  }
  std::printf("%ld\n", bursts);
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  return 0;
}
