// TDXDraw: the full-screen display component. It holds its design-time settings until the main
// window is first shown, then takes the screen through the backend; its back surface's canvas is
// where each frame is composed, and Flip hands the surface to the screen.
#pragma once

#include <functional>
#include <memory>

#include "platform/framework/graphics.h"
#include "platform/framework/object.h"
#include "platform/framework/surface_canvas.h"
#include "platform/framework/surface_memory.h"
#include "simd/kernel_set.h"

namespace platform {

class TApplication;
class TDisplayDevice;
class TForm;

// The full-screen mode, which the form sets. Fixed parts are tried exactly first; the fallback
// order after them is the placement module's (TakeScreen). The picture keeps its shape whatever
// mode is taken.
struct TDXDrawDisplay {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;
  bool FixedBitCount = true;
  bool FixedSize = true;
};

class TDXSurface {
 public:
  explicit TDXSurface(TDisplayDevice& device) : canvas_(device) {}
  // This frame's memory (the canvas's, until it is released), for whoever writes to it directly.
  // The canvas forgets its last stretch, as it can no longer trust what that left there: its next
  // stretch draws every pixel.
  TSurfaceMemory MemoryForDirectWrites();
  TSurfaceCanvas& Canvas() { return canvas_; }
  // The whole surface, at the display mode's size.
  TRect ClientRect();

 private:
  TSurfaceCanvas canvas_;
};

class TDXDraw : public TObject {
 public:
  TDXDraw(TApplication& application, TForm& owner);
  ~TDXDraw() override;

  // Takes the screen by itself when the main window is first shown.
  bool AutoInitialize = true;
  // The mode, which is also the back surface's size.
  TDXDrawDisplay Display;
  std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)> OnMouseMove;

  // Takes the screen in the display mode above. Raises EPlatformError
  // "Display mode cannot be changed (<width>x<height> <depth>bit)" when no display mode at all
  // can be taken,
  // and the backend's own EPlatformError, naming the step and the system's reason, when anything
  // else fails.
  void Initialize();
  // Gives the screen back in its former mode. Safe to call more than once.
  void Finalize();
  bool Initialized() const { return device_ != nullptr; }

  // The back surface; only while initialised.
  TDXSurface& Surface();
  // Shows the back surface; the display's own work on the picture (converting, scaling) runs on
  // `kernels`, the frame's kernel set.
  void Flip(simd::TKernelSet kernels);

  // Called by the application's message loop for pointer motion over the display.
  void MouseMove(int x, int y);

 private:
  TApplication& application_;
  TForm& owner_;
  std::unique_ptr<TDisplayDevice> device_;
  std::unique_ptr<TDXSurface> surface_;
};

}  // namespace platform
