#include "platform/x11/x11_error_trap.h"

#include <X11/Xlib.h>

namespace platform::x11 {
namespace {

// The innermost trap's catch on this thread; an outer trap's is kept aside while it lives.
thread_local int caught = 0;

int NoteError(::Display*, XErrorEvent* error) {
  if (caught == 0) caught = error->error_code;
  return 0;
}

}  // namespace

TX11ErrorTrap::TX11ErrorTrap(::Display* display) : display_(display), outerCaught_(caught) {
  if (display_ != nullptr) XSync(display_, False);
  outerCaught_ = caught;
  caught = 0;
  previous_ = reinterpret_cast<void (*)()>(XSetErrorHandler(NoteError));
}

TX11ErrorTrap::~TX11ErrorTrap() {
  if (display_ != nullptr) XSync(display_, False);
  XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_));
  caught = outerCaught_;
}

int TX11ErrorTrap::Check() {
  if (display_ != nullptr) XSync(display_, False);
  const int code = caught;
  caught = 0;
  return code;
}

}  // namespace platform::x11
