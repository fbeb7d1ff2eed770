/*
 * Gathers the compositor's globals from the registry and holds them for the rest of the saver.
 * Each announcement passes through TListeners into Bind, which keeps the first proxy of an
 * interface and makes a TWaylandOutput for an output; a removal goes to Remove. The registry's
 * listener stays in place after construction, so outputs and a seat that come later take the same
 * path whenever the connection dispatches. The listeners and the outputs' callbacks hold this
 * object's address, and the connection must still be open when the destructor runs.
 */
#include "platform/wayland/wayland_globals.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "fractional-scale-v1-client-protocol.h"
#include "single-pixel-buffer-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {
namespace {

// The newest version of each interface that the saver speaks.
constexpr std::uint32_t kCompositorVersion = 4;  // wl_surface.damage_buffer
// Binding no higher than this keeps events added in later versions from being sent to the seat's
// listener.
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kOutputVersion = 4;        // the output's name
constexpr std::uint32_t kOutputVersionNeeded = 2;  // its scale and done
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kWmBaseVersion = 2;
constexpr std::uint32_t kXdgOutputVersion = 3;

// Binds at the lower of the two versions: asking for more than is offered is a protocol error, and
// more than the saver knows could bring events its listeners have no entry for. With 4 wanted, an
// offer of 6 is bound at 4 and an offer of 3 at 3. The cast is unchecked, so T must be the type
// that `interface` describes.
template <class T>
T* BindAs(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
          std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

// The C callbacks, nested here so that they reach the private members; `data` is the
// TWaylandGlobals given when the listener was added. libwayland keeps a pointer to a listener
// table and does not copy it, hence the static tables.
struct TWaylandGlobals::TListeners {
  static void Global(void* data, wl_registry*, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    static_cast<TWaylandGlobals*>(data)->Bind(name, interface, version);
  }
  static void GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    static_cast<TWaylandGlobals*>(data)->Remove(name);
  }
  static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

  static void Format(void* data, wl_shm*, std::uint32_t format) {
    // One event comes for each format, so the flag is set when 5-6-5 turns up and is not cleared
    // by the others.
    if (format == WL_SHM_FORMAT_RGB565) static_cast<TWaylandGlobals*>(data)->takes565_ = true;
  }
  static constexpr wl_shm_listener kShm{Format};

  // A client that does not answer is taken for a hung one.
  static void Ping(void*, xdg_wm_base* base, std::uint32_t serial) {
    // The serial must be the one the ping carried, as the compositor matches the answer by it.
    xdg_wm_base_pong(base, serial);
  }
  static constexpr xdg_wm_base_listener kWmBase{Ping};
};

TWaylandGlobals::TWaylandGlobals(TWaylandConnection& connection) {
  registry_ = wl_display_get_registry(connection.Display());
  wl_registry_add_listener(registry_, &TListeners::kRegistry, this);
  // The globals, then what binding them sent (the formats, the outputs' descriptions).
  connection.Roundtrip();
  // Binding happens while the first roundtrip dispatches, so the answers to those binds arrive in
  // the second. Without it takes565_ would still be false and the outputs would have no size.
  connection.Roundtrip();
  std::string missing;
  // Collects all that is missing before raising, so that one message names everything: without
  // shared memory and a shell it ends in "no wl_shm, zwlr_layer_shell_v1 or xdg_wm_base".
  const auto need = [&](bool present, const char* what) {
    if (!present) missing += missing.empty() ? what : std::string(", ") + what;
  };
  need(compositor_ != nullptr, "wl_compositor");
  need(shm_ != nullptr, "wl_shm");
  // Either shell will do. The seat is not asked for here, since it may come later.
  need(layerShell_ != nullptr || wmBase_ != nullptr, "zwlr_layer_shell_v1 or xdg_wm_base");
  if (!missing.empty()) {
    throw EWaylandUnavailable("the Wayland compositor offers no " + missing);
  }
}

TWaylandGlobals::~TWaylandGlobals() {
  // The outputs go first, while the manager that their xdg-output objects came from still exists.
  outputs_.clear();
  if (xdgOutputs_ != nullptr) zxdg_output_manager_v1_destroy(xdgOutputs_);
  if (singlePixel_ != nullptr) wp_single_pixel_buffer_manager_v1_destroy(singlePixel_);
  if (fractionalScale_ != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalScale_);
  if (viewporter_ != nullptr) wp_viewporter_destroy(viewporter_);
  if (wmBase_ != nullptr) xdg_wm_base_destroy(wmBase_);
  if (layerShell_ != nullptr) {
    // The destroy request came with a later version of layer-shell. Sent to an older one it would
    // be a protocol error, so there only the client's side of the object is freed.
    if (zwlr_layer_shell_v1_get_version(layerShell_) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
      zwlr_layer_shell_v1_destroy(layerShell_);
    } else {
      wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell_));
    }
  }
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  wl_registry_destroy(registry_);
}

// Takes an interface once: the null checks let a second announcement of the same one fall through
// unbound. Outputs are the exception and may be many. An interface that matches no branch is
// ignored.
void TWaylandGlobals::Bind(std::uint32_t name, const char* interface, std::uint32_t version) {
  const auto is = [&](const wl_interface& known) {
    return std::strcmp(interface, known.name) == 0;
  };
  if (is(wl_compositor_interface) && compositor_ == nullptr) {
    compositor_ = BindAs<wl_compositor>(registry_, name, &wl_compositor_interface, version,
                                        kCompositorVersion);
  } else if (is(wl_shm_interface) && shm_ == nullptr) {
    shm_ = BindAs<wl_shm>(registry_, name, &wl_shm_interface, version, 1);
    wl_shm_add_listener(shm_, &TListeners::kShm, this);
  } else if (is(wl_seat_interface) && seatName_ == 0) {
    // The seat is only noted here; BindSeat uses this name and version when the caller is ready to
    // listen.
    seatVersion_ = std::min(version, kSeatVersion);
    seatName_ = name;
  } else if (is(zwlr_layer_shell_v1_interface) && layerShell_ == nullptr) {
    layerShell_ = BindAs<zwlr_layer_shell_v1>(registry_, name, &zwlr_layer_shell_v1_interface,
                                              version, kLayerShellVersion);
  } else if (is(xdg_wm_base_interface) && wmBase_ == nullptr) {
    wmBase_ = BindAs<xdg_wm_base>(registry_, name, &xdg_wm_base_interface, version, kWmBaseVersion);
    xdg_wm_base_add_listener(wmBase_, &TListeners::kWmBase, this);
  } else if (is(wp_viewporter_interface) && viewporter_ == nullptr) {
    viewporter_ = BindAs<wp_viewporter>(registry_, name, &wp_viewporter_interface, version, 1);
  } else if (is(wp_fractional_scale_manager_v1_interface) && fractionalScale_ == nullptr) {
    fractionalScale_ = BindAs<wp_fractional_scale_manager_v1>(
        registry_, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (is(wp_single_pixel_buffer_manager_v1_interface) && singlePixel_ == nullptr) {
    singlePixel_ = BindAs<wp_single_pixel_buffer_manager_v1>(
        registry_, name, &wp_single_pixel_buffer_manager_v1_interface, version, 1);
  } else if (is(zxdg_output_manager_v1_interface) && xdgOutputs_ == nullptr) {
    xdgOutputs_ = BindAs<zxdg_output_manager_v1>(registry_, name, &zxdg_output_manager_v1_interface,
                                                 version, kXdgOutputVersion);
    // Globals come in no promised order. Outputs announced before the manager get their xdg-output
    // here, and those announced after it get theirs in the wl_output branch below.
    for (const auto& output : outputs_) output->DescribeWith(xdgOutputs_);
  } else if (is(wl_output_interface) && version >= kOutputVersionNeeded) {
    // The output is told its bound version because its destructor chooses between release and
    // destroy by it.
    const std::uint32_t bound = std::min(version, kOutputVersion);
    auto* output = BindAs<wl_output>(registry_, name, &wl_output_interface, version, bound);
    outputs_.push_back(
        std::make_unique<TWaylandOutput>(output, name, bound, [this](TWaylandOutput& o) {
          // The watcher is looked up when the event comes, not when the output is bound. During
          // construction there is none, so the first descriptions pass unreported and are read
          // from Outputs().
          if (watcher_ != nullptr) watcher_->OutputChanged(o);
        }));
    outputs_.back()->DescribeWith(xdgOutputs_);
  }
}

// Needs HasSeat() to be true, as name 0 stands for no seat. Each call binds a new proxy.
wl_seat* TWaylandGlobals::BindSeat() const {
  return static_cast<wl_seat*>(
      wl_registry_bind(registry_, seatName_, &wl_seat_interface, seatVersion_));
}

void TWaylandGlobals::Remove(std::uint32_t name) {
  const auto found = std::find_if(outputs_.begin(), outputs_.end(),
                                  [&](const auto& output) { return output->GlobalName() == name; });
  if (found == outputs_.end()) return;
  // The watcher hears of it while the output is still alive, so that it can drop what it has on
  // it; the erase then destroys the output.
  if (watcher_ != nullptr) watcher_->OutputGone(**found);
  outputs_.erase(found);
}

}  // namespace platform::wayland
