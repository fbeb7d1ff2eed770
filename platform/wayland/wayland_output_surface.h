// One surface of the saver's over one output: on the overlay layer where the compositor offers
// layer-shell (anchored to every edge, no exclusive zone, the keyboard taken), else a full-screen
// xdg toplevel on that output. It shows black, or the picture letterboxed at the output's own
// pixels, sharp at any scale. Why this shape: docs/backends.md.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/contract/screen_placement.h"
#include "platform/framework/surface_memory.h"
#include "platform/picture/picture_scaler.h"
#include "platform/wayland/wayland_globals.h"
#include "platform/wayland/wayland_layout.h"
#include "platform/wayland/wayland_shm_buffers.h"
#include "simd/kernel_set.h"

struct wl_surface;
struct wl_callback;
struct wp_viewport;
struct wp_fractional_scale_v1;
struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;

namespace platform::wayland {

// What a surface tells its owner.
class TSurfaceEvents {
 public:
  virtual ~TSurfaceEvents() = default;
  // The compositor showed the picture's last frame (its frame callback).
  virtual void FrameShown() = 0;
  // The surface has a size to draw at, or a new one.
  virtual void SurfaceConfigured() = 0;
  // The compositor took the surface away (its output went), or the user closed the toplevel.
  virtual void SurfaceClosed(bool byUser) = 0;
};

class TOutputSurface {
 public:
  // Over `output`, as the shell that `globals` offers makes it; shows nothing until configured.
  TOutputSurface(TWaylandGlobals& globals, TWaylandOutput& output, const char* title,
                 TSurfaceEvents& events);
  ~TOutputSurface();
  TOutputSurface(const TOutputSurface&) = delete;
  TOutputSurface& operator=(const TOutputSurface&) = delete;

  wl_surface* Surface() const { return surface_; }
  TWaylandOutput& Output() const { return output_; }
  bool Configured() const { return logicalWidth_ > 0 && logicalHeight_ > 0; }
  bool Closed() const { return closed_; }

  // Black, over the whole output. Sent at once; again only after a new size.
  void ShowBlack();
  // The picture from now on (or not): each Present draws it, and the next black is sent anew.
  void SetShowsPicture(bool picture);
  bool ShowsPicture() const { return showsPicture_; }
  // Draws the tiles of `picture` that changed since the buffer it takes last showed it, and
  // commits that buffer with a frame callback. False when the surface has no size yet, or the
  // compositor holds every buffer: the frame is then not shown.
  bool Present(const TSurfaceMemory& picture, simd::TKernelSet kernels);

  // Where the picture lies in this surface's buffer, and how the buffer maps to the output, as
  // the last Present made it.
  const TPicturePlacement& Placement() const { return placement_; }
  const TBufferGeometry& Geometry() const { return geometry_; }
  // A frame was committed and the compositor has not yet shown it.
  bool FramePending() const { return frame_ != nullptr; }

 private:
  struct TListeners;
  void Configure(int width, int height);
  TBufferGeometry CurrentGeometry() const;
  void MakeRing(const TBufferGeometry& geometry, int pictureWidth, int pictureHeight);

  TWaylandGlobals& globals_;
  TWaylandOutput& output_;
  TSurfaceEvents& events_;
  wl_surface* surface_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fractional_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wl_callback* frame_ = nullptr;
  int logicalWidth_ = 0;
  int logicalHeight_ = 0;
  int pendingWidth_ = 0;  // the toplevel's, until its surface's configure
  int pendingHeight_ = 0;
  int preferredScale120_ = 0;
  bool closed_ = false;
  bool showsPicture_ = false;
  bool blackShown_ = false;
  std::unique_ptr<TShmBuffer> black_;  // where no single-pixel buffer is offered
  wl_buffer* singlePixel_ = nullptr;
  TBufferGeometry geometry_;  // of the picture's buffers
  TPicturePlacement placement_;
  std::optional<picture::TPictureScaler> scaler_;
  std::optional<TShmBufferRing> ring_;
  std::optional<picture::TPictureDamage> sinceShown_;  // from the frame the compositor shows
  std::vector<TRect> drawn_;
};

}  // namespace platform::wayland
