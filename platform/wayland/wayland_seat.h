// The seat's keyboard and pointer, turned into what the saver's exit rule takes: typed characters
// and pointer positions on the saver's surfaces. The pointer is hidden over every surface of the
// saver's while the saver hides it.
#pragma once

#include <cstdint>

#include "platform/wayland/wayland_keyboard.h"

struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_surface;

namespace platform::wayland {

// Where the seat's input goes.
class TInputSink {
 public:
  virtual ~TInputSink() = default;
  // A pressed key typed `character`.
  virtual void Typed(char32_t character) = 0;
  // The pointer is at (x, y) on `surface`, in its logical coordinates.
  virtual void PointerAt(wl_surface* surface, double x, double y) = 0;
};

class TWaylandSeat {
 public:
  // Owns `seat`, bound at `version`, from now on.
  TWaylandSeat(wl_seat* seat, std::uint32_t version, TInputSink& sink);
  ~TWaylandSeat();
  TWaylandSeat(const TWaylandSeat&) = delete;
  TWaylandSeat& operator=(const TWaylandSeat&) = delete;

  // From the pointer's next entry on (and at once where it is over a surface now).
  void SetPointerHidden(bool hidden);

 private:
  struct TListeners;
  void Capabilities(std::uint32_t capabilities);
  void ReleaseKeyboard();
  void ReleasePointer();

  wl_seat* seat_;
  std::uint32_t version_;
  TInputSink& sink_;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  TKeyboardMap keys_;
  bool pointerHidden_ = false;
  std::uint32_t enterSerial_ = 0;
  wl_surface* pointerSurface_ = nullptr;  // the surface the pointer is over, if any
};

}  // namespace platform::wayland
