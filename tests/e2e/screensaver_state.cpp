// screensaver_state: prints the X server's own screensaver state as the MIT-SCREEN-SAVER
// extension reports it: on, off or disabled. Fails without a display or the extension.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "screensaver_state: cannot open the display\n");
    return 1;
  }
  int eventBase = 0;
  int errorBase = 0;
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (!info || !XScreenSaverQueryExtension(display, &eventBase, &errorBase) ||
      !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
    std::fprintf(stderr, "screensaver_state: no MIT-SCREEN-SAVER extension\n");
    return 1;
  }
  const char* state = info->state == ScreenSaverOn    ? "on"
                      : info->state == ScreenSaverOff ? "off"
                                                      : "disabled";
  std::printf("%s\n", state);
  XFree(info);
  XCloseDisplay(display);
  return 0;
}
