// Frames handed to the X server through one shared-memory image (MIT-SHM) without waiting for the
// server: SDL's window framebuffer does a round trip on every update, which at 30 frames a second
// costs more than composing the frame. The server reports each finished copy with an event that the
// next pass over the event queue reads; the image is drawn on again only once the server is done
// with it, after a round trip in the rare case that the report has not come yet.
#pragma once

#include <memory>

#include "platform/display_device.h"

struct SDL_Window;

namespace platform {

class TX11Presenter {
 public:
  // Null unless the window is on X11, the server can share memory with this process, and the
  // window's visual is 16-bit 5-6-5, so that frames go to the server as they are.
  static std::unique_ptr<TX11Presenter> Create(SDL_Window* window, int width, int height);
  ~TX11Presenter();
  TX11Presenter(const TX11Presenter&) = delete;
  TX11Presenter& operator=(const TX11Presenter&) = delete;

  // The image, ready to be drawn on.
  TSurfaceMemory Surface();
  // Sends the image to the window.
  void Present();

 private:
  struct TState;
  explicit TX11Presenter(std::unique_ptr<TState> state);
  std::unique_ptr<TState> state_;
};

}  // namespace platform
