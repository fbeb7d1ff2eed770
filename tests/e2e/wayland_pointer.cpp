// A pointer device for the end-to-end tests on a wlroots compositor that has none of its own
// (headless, with no input devices): with it the seat has a pointer, which clients are told of
// and which `swaymsg seat - cursor move` moves. It carries out its steps, then ends, and the
// device goes with it:
//   wayland_pointer STEP...   STEP: hold MS (keep the device) | move DX DY (a relative move)
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* manager = nullptr;

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && seat == nullptr) {
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

int Fail(const char* message) {
  std::fprintf(stderr, "wayland_pointer: %s\n", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return Fail("cannot connect to the compositor");
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (seat == nullptr || manager == nullptr) return Fail("no seat or no virtual-pointer manager");
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  if (wl_display_roundtrip(display) < 0) return Fail("the compositor refused the pointer");
  std::uint32_t time = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string step = argv[i];
    if (step == "hold" && i + 1 < argc) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[++i])));
      time += 100;
    } else if (step == "move" && i + 2 < argc) {
      zwlr_virtual_pointer_v1_motion(pointer, time, wl_fixed_from_int(std::atoi(argv[i + 1])),
                                     wl_fixed_from_int(std::atoi(argv[i + 2])));
      zwlr_virtual_pointer_v1_frame(pointer);
      i += 2;
    } else {
      return Fail("usage: wayland_pointer [hold MS | move DX DY]...");
    }
    if (wl_display_roundtrip(display) < 0) return Fail("the connection broke");
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
