/*
 * Listens to a seat and passes its typed characters and pointer positions to the sink. The seat's
 * capabilities decide when the keyboard and pointer objects are made and released. Keymap and
 * modifier events feed keys_, which Key then asks for characters. An enter event records the
 * surface and serial that later motion and cursor requests depend on, as neither can be had from a
 * motion event.
 */
#include "platform/wayland/wayland_seat.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace platform::wayland {

// The C callbacks that libwayland calls, with the seat object as their data pointer. The events of
// no interest still have empty handlers, because libwayland aborts the process on an event whose
// handler is null. Binding the seat at a higher version therefore means adding handlers here for
// any events that version brings.
struct TWaylandSeat::TListeners {
  static TWaylandSeat& Self(void* data) { return *static_cast<TWaylandSeat*>(data); }

  static void Capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    Self(data).Capabilities(capabilities);
  }
  static void SeatName(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener kSeat{.capabilities = Capabilities, .name = SeatName};

  // The descriptor belongs to the client once the event arrives, so it is closed on every path,
  // also when the format is not taken or the mapping fails. In those cases keys_ keeps the keymap
  // it had.
  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                     std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
      // Private and read-only: compositors may hand out one sealed file to many clients, and a
      // shared mapping of it can be refused.
      void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (text != MAP_FAILED) {
        Self(data).keys_.SetKeymap(static_cast<const char*>(text));
        munmap(text, size);
      }
    }
    close(fd);
  }
  static void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
  static void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                  std::uint32_t state) {
    // Releases are dropped, so that one stroke types one character.
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
    // Zero means that the key types nothing, and the sink does not hear of it.
    if (const char32_t character = Self(data).keys_.CharacterOf(key)) {
      Self(data).sink_.Typed(character);
    }
  }
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    Self(data).keys_.SetModifiers(depressed, latched, locked, group);
  }
  static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
  static constexpr wl_keyboard_listener kKeyboard{.keymap = Keymap,
                                                  .enter = KeyboardEnter,
                                                  .leave = KeyboardLeave,
                                                  .key = Key,
                                                  .modifiers = Modifiers,
                                                  .repeat_info = RepeatInfo};

  static void PointerEnter(void* data, wl_pointer* pointer, std::uint32_t serial,
                           wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    TWaylandSeat& self = Self(data);
    // Kept for SetPointerHidden, which may run long after this event: the compositor ignores a
    // cursor request that does not carry the latest enter serial.
    self.enterSerial_ = serial;
    self.pointerSurface_ = surface;
    // The cursor's image is undefined after each entry, so hiding must be asked for again every
    // time. A null surface is the request for no image.
    if (self.pointerHidden_) wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    // Reported at once, as a pointer that enters and then rests sends no motion. Coordinates come
    // in 1/256 units: a raw 640 becomes 2.5.
    self.sink_.PointerAt(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void PointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    Self(data).pointerSurface_ = nullptr;
  }
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    TWaylandSeat& self = Self(data);
    // Motion events name no surface, so the one from the last entry is used; with none recorded
    // the position would mean nothing and is dropped.
    if (self.pointerSurface_ != nullptr) {
      self.sink_.PointerAt(self.pointerSurface_, wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
  }
  static void Button(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                     std::uint32_t) {}
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static void AxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static constexpr wl_pointer_listener kPointer{.enter = PointerEnter,
                                                .leave = PointerLeave,
                                                .motion = Motion,
                                                .button = Button,
                                                .axis = Axis,
                                                .frame = Frame,
                                                .axis_source = AxisSource,
                                                .axis_stop = AxisStop,
                                                .axis_discrete = AxisDiscrete,
                                                .axis_value120 = AxisValue120};
};

TWaylandSeat::TWaylandSeat(wl_seat* seat, std::uint32_t version, TInputSink& sink)
    : seat_(seat), version_(version), sink_(sink) {
  wl_seat_add_listener(seat_, &TListeners::kSeat, this);
}

// The keyboard and pointer go before the seat they came from. The release requests tell the
// compositor, but exist only from certain versions on; below those, destroy frees just the
// client's side. A seat at version 4 releases its keyboard and pointer, which need 3, yet is
// itself destroyed, as its own release needs 5.
TWaylandSeat::~TWaylandSeat() {
  ReleaseKeyboard();
  ReleasePointer();
  if (version_ >= WL_SEAT_RELEASE_SINCE_VERSION) {
    wl_seat_release(seat_);
  } else {
    wl_seat_destroy(seat_);
  }
}

// Each event carries the full set of capabilities, not a change. The value 3 means pointer and
// keyboard; a following 1 releases the keyboard and leaves the pointer as it is. The null checks
// keep a repeated event from making a second object.
void TWaylandSeat::Capabilities(std::uint32_t capabilities) {
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &TListeners::kKeyboard, this);
  } else if (!keyboard) {
    ReleaseKeyboard();
  }
  if (pointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &TListeners::kPointer, this);
  } else if (!pointer) {
    ReleasePointer();
  }
}

void TWaylandSeat::ReleaseKeyboard() {
  if (keyboard_ == nullptr) return;
  if (version_ >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard_);
  } else {
    wl_keyboard_destroy(keyboard_);
  }
  // Cleared so that a returning capability makes a new keyboard and a second release does nothing.
  keyboard_ = nullptr;
}

void TWaylandSeat::ReleasePointer() {
  if (pointer_ == nullptr) return;
  if (version_ >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer_);
  } else {
    wl_pointer_destroy(pointer_);
  }
  pointer_ = nullptr;
  // Without the pointer no leave event will come to clear this, and a new pointer must not report
  // motion on the old surface.
  pointerSurface_ = nullptr;
}

void TWaylandSeat::SetPointerHidden(bool hidden) {
  // Remembered even with no pointer over a surface: PointerEnter applies it at the next entry.
  pointerHidden_ = hidden;
  // Showing it again is the compositor's: its own pointer comes back once the saver's surfaces go.
  if (hidden && pointer_ != nullptr && pointerSurface_ != nullptr) {
    wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
  }
}

}  // namespace platform::wayland
