/*
 * Shares one image between this process and the X server and sends it to the window as a frame.
 * Create checks the window's pixel format, makes the image and its memory segment, and attaches
 * the segment on both sides, giving up with null at the first step that fails. After that Surface
 * and Present alternate: Present records the number of its request, and Surface waits until the
 * server has got that far before the pixels are touched again.
 */
#include "platform/sdl/x11_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Xlib reports a refused attach (a server on another machine, or of another user) only through
// its error handler, which takes no context; the flag lives for one attach on this thread.
thread_local bool attachRefused = false;

int NoteAttachError(::Display*, XErrorEvent*) {
  attachRefused = true;
  return 0;
}

bool Is565(const Visual* visual) {
  return visual->red_mask == 0xF800 && visual->green_mask == 0x07E0 && visual->blue_mask == 0x001F;
}

}  // namespace

// Collects what Create acquires step by step, so that an early return frees just what exists by
// then. The display stays null until the server has attached, which tells the destructor whether
// there is anything to detach there.
struct TX11Presenter::TState {
  ::Display* display = nullptr;
  ::Window window = 0;
  GC gc = nullptr;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  int width = 0;
  int height = 0;
  unsigned long lastPut = 0;  // the request number of the last image sent

  ~TState() {
    if (segment.shmaddr != nullptr) {
      if (display != nullptr) {
        XShmDetach(display, &segment);
        XSync(display, False);
      }
      shmdt(segment.shmaddr);
    }
    if (image != nullptr) {
      // XDestroyImage would otherwise call free on memory that did not come from malloc.
      image->data = nullptr;  // the shared memory, already detached
      XDestroyImage(image);
    }
    if (gc != nullptr) XFreeGC(display, gc);
  }
};

std::unique_ptr<TX11Presenter> TX11Presenter::Create(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  auto state = std::make_unique<TState>();
  ::Display* display = info.info.x11.display;
  state->window = info.info.x11.window;
  state->width = width;
  state->height = height;
  XWindowAttributes attributes{};
  if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, state->window, &attributes) ||
      attributes.depth != 16 || !Is565(attributes.visual)) {
    return nullptr;
  }
  state->image = XShmCreateImage(display, attributes.visual, 16, ZPixmap, nullptr, &state->segment,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Pixels are written as 16-bit values straight into the image, so its layout has to match them:
  // low byte first, and a row length that divides into whole pixels.
  if (state->image == nullptr || state->image->bits_per_pixel != 16 ||
      state->image->byte_order != LSBFirst || state->image->bytes_per_line % 2 != 0) {
    return nullptr;
  }
  // Readable and writable by this user only; the server attaches it by its id.
  const auto bytes = static_cast<std::size_t>(state->image->bytes_per_line) * height;
  // The size follows the image's own row length, which may include padding: 641 pixels take 1282
  // bytes, or 1284 where rows are padded to 32 bits.
  state->segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (state->segment.shmid < 0) return nullptr;
  void* memory = shmat(state->segment.shmid, nullptr, 0);
  // Removed now, it goes away once both sides have detached, even if this process dies.
  shmctl(state->segment.shmid, IPC_RMID, nullptr);
  // Tested only after the removal above, so that a segment that could not be mapped is removed
  // too.
  if (memory == reinterpret_cast<void*>(-1)) return nullptr;
  state->segment.shmaddr = state->image->data = static_cast<char*>(memory);
  state->segment.readOnly = False;

  // Errors of earlier requests are flushed out to the previous handler first. The second XSync
  // then makes a refused attach arrive while NoteAttachError is still installed.
  XSync(display, False);
  attachRefused = false;
  const auto previousHandler = XSetErrorHandler(NoteAttachError);
  XShmAttach(display, &state->segment);
  XSync(display, False);
  XSetErrorHandler(previousHandler);
  if (attachRefused) return nullptr;
  state->display = display;  // attached: the destructor detaches
  state->gc = XCreateGC(display, state->window, 0, nullptr);
  if (state->gc == nullptr) return nullptr;
  return std::unique_ptr<TX11Presenter>(new TX11Presenter(std::move(state)));
}

TX11Presenter::TX11Presenter(std::unique_ptr<TState> state) : state_(std::move(state)) {}

// Defined here because the unique_ptr needs the complete TState to delete it.
TX11Presenter::~TX11Presenter() = default;

TSurfaceMemory TX11Presenter::Surface() {
  TState& s = *state_;
  // If the last image was request 50 and the server is known to have reached only 49, it may still
  // be reading the pixels. Before the first Present lastPut is 0 and nothing is waited for.
  if (XLastKnownRequestProcessed(s.display) < s.lastPut) XSync(s.display, False);
  return {reinterpret_cast<std::uint16_t*>(s.image->data), s.image->bytes_per_line / 2, s.width,
          s.height};
}

void TX11Presenter::Present() {
  TState& s = *state_;
  // Read right before the put, since any request in between would take this number.
  s.lastPut = XNextRequest(s.display);
  // The final True asks for a completion event; reading it moves the last known request on, which
  // spares Surface its round trip.
  XShmPutImage(s.display, s.window, s.gc, s.image, 0, 0, 0, 0, static_cast<unsigned>(s.width),
               static_cast<unsigned>(s.height), True);
  XFlush(s.display);
}

#else

struct TX11Presenter::TState {};

std::unique_ptr<TX11Presenter> TX11Presenter::Create(SDL_Window*, int, int) {
  return nullptr;
}
TX11Presenter::TX11Presenter(std::unique_ptr<TState> state) : state_(std::move(state)) {}
TX11Presenter::~TX11Presenter() = default;
TSurfaceMemory TX11Presenter::Surface() {
  return {};
}
void TX11Presenter::Present() {}

#endif

}  // namespace platform
