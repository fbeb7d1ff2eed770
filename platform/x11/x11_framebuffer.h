// The one way the saver puts its picture on an X11 window, full screen or in a locker's window:
// one image in the window's format, over MIT-SHM where it can. Why and how: docs/backends.md.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/contract/screen_placement.h"
#include "platform/framework/surface_memory.h"
#include "platform/picture/picture_route.h"
#include "platform/x11/x11_window.h"
#include "simd/kernel_set.h"

namespace platform::x11 {

class TX11Framebuffer {
 public:
  // For a picture of pictureWidth x pictureHeight in `window` at its size now. Raises
  // EPlatformError naming `windowName` when the window's pixels are not a format the picture can be
  // drawn in (not true colour, or neither 16 nor 32 bits a pixel). Without `allowSharedMemory`
  // frames go as they would to a remote display.
  TX11Framebuffer(TX11Window window, int pictureWidth, int pictureHeight,
                  const char* windowName = "the window", bool allowSharedMemory = true,
                  picture::TScaling scaling = picture::TScaling::Chosen);
  ~TX11Framebuffer();
  TX11Framebuffer(const TX11Framebuffer&) = delete;
  TX11Framebuffer& operator=(const TX11Framebuffer&) = delete;

  // Where the frame is composed: ready to be drawn on.
  TSurfaceMemory Surface();
  // Shows the frame in the window; the processor's conversion and scaling run on `kernels`.
  void Present(simd::TKernelSet kernels);
  // The window's size now, as its events tell it.
  void Resize(int width, int height);
  // The window's contents were lost: the next frame paints them all again, bars and picture.
  void Exposed();

  // Whether frames go through shared memory (false: XPutImage).
  bool SharedMemory() const;
  // Whether frames are composed straight into the image.
  bool Direct() const;
  // Whether the server scales and converts the picture (RENDER).
  bool ServerScales() const;

 private:
  struct TImage;
  void MakeImage();
  void WaitForServer();
  void PaintBars();

  TX11Window window_;
  const char* windowName_;
  int pictureWidth_;
  int pictureHeight_;
  std::vector<std::uint16_t> picture_;  // the frame when it is not composed in the image
  void* visual_ = nullptr;              // the window's (Xlib's Visual)
  unsigned depth_ = 0;
  TPicturePlacement placement_;
  bool barsDue_ = true;
  bool shareMemory_;  // until the server refuses it
  picture::TScaling scaling_;
  bool serverHasGpu_;
  std::unique_ptr<TImage> image_;
};

}  // namespace platform::x11
