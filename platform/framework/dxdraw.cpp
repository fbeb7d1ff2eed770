/*
 * Connects the display component to the backend: Initialize turns the design-time settings into a
 * request, opens the device and builds a surface with its canvas over it. Surface and Flip throw
 * until then, and Finalize returns to that state, so the screen can be taken again later. The
 * component stays registered with the application for its lifetime, which is how it receives
 * pointer moves and the release when the loop ends.
 */
#include "platform/framework/dxdraw.h"

#include <string>

#include "platform/framework/application.h"
#include "platform/framework/backend/backend.h"
#include "platform/framework/errors.h"
#include "platform/framework/forms.h"

namespace platform {

TSurfaceMemory TDXSurface::MemoryForDirectWrites() {
  canvas_.ForgetLastStretch();
  return canvas_.Surface();
}

TRect TDXSurface::ClientRect() {
  const TSurfaceMemory& memory = canvas_.Surface();
  return {0, 0, memory.Width, memory.Height};
}

TDXDraw::TDXDraw(TApplication& application, TForm& owner)
    : application_(application), owner_(owner) {
  application_.RegisterDisplay(this);
}

TDXDraw::~TDXDraw() {
  Finalize();
  application_.UnregisterDisplay(this);
}

void TDXDraw::Initialize() {
  if (Initialized()) return;
  TDisplayRequest request;
  request.Caption = owner_.Caption;
  request.Width = Display.Width;
  request.Height = Display.Height;
  request.BitCount = Display.BitCount;
  request.FixedSize = Display.FixedSize;
  request.FixedBitCount = Display.FixedBitCount;
  try {
    // Assigned only when OpenDisplay returns, so a failure leaves the component uninitialised and
    // Initialize can be tried again.
    device_ = application_.Backend().OpenDisplay(request);
  } catch (const EDisplayModeRefused&) {
    // The component's own message for the case it describes; any other failure (the window, the
    // surface ...) reaches the user as the backend named it.
    throw EPlatformError("Display mode cannot be changed (" + std::to_string(Display.Width) + "x" +
                         std::to_string(Display.Height) + " " + std::to_string(Display.BitCount) +
                         "bit)");
  }
  surface_ = std::make_unique<TDXSurface>(*device_);
}

void TDXDraw::Finalize() {
  // The surface goes first because its canvas was built on the device.
  surface_.reset();
  device_.reset();
}

TDXSurface& TDXDraw::Surface() {
  if (!surface_) throw EPlatformError("The display is not initialised");
  return *surface_;
}

void TDXDraw::Flip(simd::TKernelSet kernels) {
  if (!device_) throw EPlatformError("The display is not initialised");
  device_->Flip(kernels);
}

void TDXDraw::MouseMove(int x, int y) {
  // The handler is optional, and its shift state is always passed as 0.
  if (OnMouseMove) OnMouseMove(this, 0, x, y);
}

}  // namespace platform
