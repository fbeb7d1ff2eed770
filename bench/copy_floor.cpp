// quorvane-copy-floor SECONDS: does nothing but write the whole picture rectangle of a 4:3 picture
// fitted to the screen (as the saver places it) into shared memory and have the server copy it to
// a window covering the screen, every 33 ms, for SECONDS seconds. bench/idle-cost runs it beside
// the saver: the price of moving every pixel of the picture each frame, which the saver's damage
// tracking is there to go below.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvane-copy-floor SECONDS\n");
    return 2;
  }
  const int seconds = std::atoi(argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "quorvane-copy-floor: no display with shared memory\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const int screenWidth = DisplayWidth(display, screen);
  const int screenHeight = DisplayHeight(display, screen);
  const int width = std::min(screenWidth, screenHeight * 4 / 3);
  const int height = std::min(screenHeight, screenWidth * 3 / 4);
  const Window window = XCreateSimpleWindow(
      display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(screenWidth),
      static_cast<unsigned>(screenHeight), 0, 0, BlackPixel(display, screen));
  XMapWindow(display, window);
  XShmSegmentInfo segment{};
  XImage* image = XShmCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
      ZPixmap, nullptr, &segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) {
    std::fprintf(stderr, "quorvane-copy-floor: cannot create the image\n");
    return 1;
  }
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  shmctl(segment.shmid, IPC_RMID, nullptr);
  segment.readOnly = False;
  XShmAttach(display, &segment);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XSync(display, False);
  const int left = (screenWidth - width) / 2;
  const int top = (screenHeight - height) / 2;
  auto next = std::chrono::steady_clock::now();
  const auto end = next + std::chrono::seconds(seconds);
  for (int frame = 0; next < end; ++frame) {
    std::memset(image->data, frame & 0x3F, bytes);
    XShmPutImage(display, window, gc, image, 0, 0, left, top, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
    XSync(display, False);  // the server has copied it: the memory may be written again
    next += std::chrono::milliseconds(33);
    std::this_thread::sleep_until(next);
  }
  XShmDetach(display, &segment);
  shmdt(segment.shmaddr);
  XCloseDisplay(display);
  return 0;
}
