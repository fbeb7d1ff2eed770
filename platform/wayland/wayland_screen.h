// The saver's surfaces over all of the compositor's outputs: one each, made as outputs come and
// dropped as they go; the picture on one of them (the output at the logical origin, else the
// first), black on the others; and whether the compositor still shows the frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/contract/screen_placement.h"
#include "platform/framework/surface_memory.h"
#include "platform/wayland/wayland_globals.h"
#include "platform/wayland/wayland_output_surface.h"
#include "simd/kernel_set.h"

struct wl_surface;

namespace platform::wayland {

// What the screen tells the backend.
class TScreenEvents {
 public:
  virtual ~TScreenEvents() = default;
  // The user closed one of the saver's toplevels.
  virtual void ClosedByUser() = 0;
};

class TWaylandScreen : public TOutputWatcher, public TSurfaceEvents {
 public:
  // A surface over every output the compositor has described; the picture is `picture` (the
  // display's back surface, which must outlive the screen). Raises EPlatformError when the
  // compositor has no output at all.
  TWaylandScreen(TWaylandGlobals& globals, std::string title, const TSurfaceMemory& picture,
                 TScreenEvents& events);
  ~TWaylandScreen() override;
  TWaylandScreen(const TWaylandScreen&) = delete;
  TWaylandScreen& operator=(const TWaylandScreen&) = delete;

  // Shows the picture's frame, unless the compositor has not yet shown the one before (then this
  // one is dropped) or holds every buffer. `now` is the frame clock's reading.
  void Present(simd::TKernelSet kernels, std::uint64_t now);
  // Whether anyone can see the picture at `now`: its last frame has not waited longer than
  // `unshownLimitMs` to be shown.
  bool PictureSeen(std::uint64_t now, std::uint64_t unshownLimitMs) const;
  // A pointer on `surface` at (x, y), in the picture's pixels; none off the saver's surfaces.
  std::optional<TPoint> PointerToPicture(wl_surface* surface, double x, double y) const;
  // Drops the surfaces that the compositor took away, and shows the picture elsewhere if it was
  // on one of them. Between dispatches: a surface is never destroyed inside its own listener.
  void DropClosed();

  std::size_t SurfaceCount() const { return surfaces_.size(); }

  // TOutputWatcher
  void OutputChanged(TWaylandOutput& output) override;
  void OutputGone(TWaylandOutput& output) override;
  // TSurfaceEvents
  void FrameShown() override;
  void SurfaceConfigured() override;
  void SurfaceClosed(bool byUser) override;

 private:
  void Cover(TWaylandOutput& output);
  void ChoosePicture();
  // Presents the picture on `surface`, and notes when a frame of it begins to wait.
  void Show(TOutputSurface& surface);
  TOutputSurface* PictureSurface() const;

  TWaylandGlobals& globals_;
  std::string title_;
  const TSurfaceMemory& picture_;
  TScreenEvents& events_;
  std::vector<std::unique_ptr<TOutputSurface>> surfaces_;  // in the outputs' order
  // The last frame's, for a surface that needs the picture between frames; none before the first.
  std::optional<simd::TKernelSet> kernels_;
  std::optional<std::uint64_t> committedAt_;  // of the frame that waits to be shown
  std::uint64_t lastNow_ = 0;
  bool closedDue_ = false;
};

}  // namespace platform::wayland
