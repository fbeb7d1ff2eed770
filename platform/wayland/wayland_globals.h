// The compositor's globals that the saver binds: those it cannot run without (a compositor, shared
// memory, and a shell: layer-shell or xdg-shell), the seat once there is one (a compositor with no
// input devices, headless or a kiosk, may offer none until one is plugged in), those it uses
// where offered (viewporter,
// fractional scale, single-pixel buffers, xdg-output), and the outputs as they come and go.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_output.h"

struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct wp_single_pixel_buffer_manager_v1;
struct zxdg_output_manager_v1;

namespace platform::wayland {

// What happens to the outputs, for whoever shows something on them.
class TOutputWatcher {
 public:
  virtual ~TOutputWatcher() = default;
  // The output was described anew (or for the first time).
  virtual void OutputChanged(TWaylandOutput& output) = 0;
  // The output is about to go: nothing may refer to it afterwards.
  virtual void OutputGone(TWaylandOutput& output) = 0;
};

class TWaylandGlobals {
 public:
  // Binds the globals and waits until the outputs are described. Raises EWaylandUnavailable
  // naming what is missing, when the compositor lacks something the saver needs.
  explicit TWaylandGlobals(TWaylandConnection& connection);
  ~TWaylandGlobals();
  TWaylandGlobals(const TWaylandGlobals&) = delete;
  TWaylandGlobals& operator=(const TWaylandGlobals&) = delete;

  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  // Whether the compositor offers a seat (it may come later, with the first input device).
  bool HasSeat() const { return seatName_ != 0; }
  // Binds the seat, which the caller then owns; bound only now, so that the caller's listener
  // hears its first capabilities.
  wl_seat* BindSeat() const;
  std::uint32_t SeatVersion() const { return seatVersion_; }
  zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
  xdg_wm_base* WmBase() const { return wmBase_; }
  wp_viewporter* Viewporter() const { return viewporter_; }
  wp_fractional_scale_manager_v1* FractionalScale() const { return fractionalScale_; }
  wp_single_pixel_buffer_manager_v1* SinglePixel() const { return singlePixel_; }
  // Whether the compositor takes 5-6-5 buffers (it always takes x8r8g8b8).
  bool Takes565() const { return takes565_; }

  // The outputs in the order the compositor announced them.
  const std::vector<std::unique_ptr<TWaylandOutput>>& Outputs() const { return outputs_; }
  // From now on `watcher` (or none) is told of the outputs' changes.
  void Watch(TOutputWatcher* watcher) { watcher_ = watcher; }

 private:
  struct TListeners;
  void Bind(std::uint32_t name, const char* interface, std::uint32_t version);
  void Remove(std::uint32_t name);

  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  std::uint32_t seatName_ = 0;  // 0: none offered
  std::uint32_t seatVersion_ = 0;
  zwlr_layer_shell_v1* layerShell_ = nullptr;
  xdg_wm_base* wmBase_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;
  wp_fractional_scale_manager_v1* fractionalScale_ = nullptr;
  wp_single_pixel_buffer_manager_v1* singlePixel_ = nullptr;
  zxdg_output_manager_v1* xdgOutputs_ = nullptr;
  bool takes565_ = false;
  std::vector<std::unique_ptr<TWaylandOutput>> outputs_;
  TOutputWatcher* watcher_ = nullptr;
};

}  // namespace platform::wayland
