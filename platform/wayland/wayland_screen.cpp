/*
 * Routes frames, output changes and surface events to a list of surfaces, one of which carries the
 * picture. Whenever that list or the outputs' places change, ChoosePicture decides again and moves
 * the picture if the answer differs. Present remembers its kernels and clock reading, so that Show
 * can also draw between frames, after a move or a resize. The time in committedAt_ runs from a
 * commit until FrameShown clears it, and PictureSeen judges visibility by it.
 */
#include "platform/wayland/wayland_screen.h"

#include <algorithm>
#include <utility>

#include "platform/framework/errors.h"

namespace platform::wayland {

TWaylandScreen::TWaylandScreen(TWaylandGlobals& globals, std::string title,
                               const TSurfaceMemory& picture, TScreenEvents& events)
    : globals_(globals), title_(std::move(title)), picture_(picture), events_(events) {
  for (const auto& output : globals_.Outputs()) {
    if (output->Described()) Cover(*output);
  }
  if (surfaces_.empty()) {
    throw EPlatformError("the Wayland compositor has no output to show the saver on");
  }
  // Registered only after the check above, so that its throw leaves no watcher pointing at a dead
  // screen.
  globals_.Watch(this);
  ChoosePicture();
}

TWaylandScreen::~TWaylandScreen() {
  globals_.Watch(nullptr);
}

void TWaylandScreen::Cover(TWaylandOutput& output) {
  surfaces_.push_back(std::make_unique<TOutputSurface>(globals_, output, title_.c_str(), *this));
}

TOutputSurface* TWaylandScreen::PictureSurface() const {
  for (const auto& surface : surfaces_) {
    if (surface->ShowsPicture()) return surface.get();
  }
  return nullptr;
}

// The areas are gathered in the order of surfaces_, so the chosen index serves for both lists. If
// the surface that had the picture was just erased, `before` is null and the new choice takes over
// as on a first run.
void TWaylandScreen::ChoosePicture() {
  std::vector<TOutputArea> areas;
  for (const auto& surface : surfaces_) areas.push_back(surface->Output().Area());
  const std::optional<std::size_t> chosen = PictureOutput(areas);
  TOutputSurface* before = PictureSurface();
  TOutputSurface* after = chosen ? surfaces_[*chosen].get() : nullptr;
  if (before == after) return;
  if (before != nullptr) before->SetShowsPicture(false);
  // The wait belonged to a frame on the old surface; kept, it would count against the new one.
  committedAt_.reset();
  if (after != nullptr) {
    after->SetShowsPicture(true);
    Show(*after);
  }
}

void TWaylandScreen::Show(TOutputSurface& surface) {
  // Before the first Present there are no kernels to draw with, so a surface configured that early
  // waits for it.
  if (!kernels_) return;
  // A wait already running keeps its first time: restarting it at each redraw would put off the
  // limit in PictureSeen.
  if (surface.Present(picture_, *kernels_) && surface.FramePending() && !committedAt_) {
    committedAt_ = lastNow_;
  }
}

void TWaylandScreen::Present(simd::TKernelSet kernels, std::uint64_t now) {
  kernels_ = kernels;
  // Noted even when the frame is dropped below, so that a later Show outside Present stamps its
  // commit with a recent time.
  lastNow_ = now;
  TOutputSurface* surface = PictureSurface();
  // The compositor paces the frames: one it has not shown yet is not followed by another.
  if (surface == nullptr || surface->FramePending()) return;
  Show(*surface);
}

bool TWaylandScreen::PictureSeen(std::uint64_t now, std::uint64_t unshownLimitMs) const {
  // With a commit at 1000 and a limit of 500, the picture counts as seen at 1499 and no longer at
  // 1500. With no frame waiting it counts as seen.
  return !committedAt_ || now < *committedAt_ + unshownLimitMs;
}

std::optional<TPoint> TWaylandScreen::PointerToPicture(wl_surface* surface, double x,
                                                       double y) const {
  const auto on = std::find_if(surfaces_.begin(), surfaces_.end(),
                               [&](const auto& s) { return s->Surface() == surface; });
  const TOutputSurface* picture = PictureSurface();
  if (on == surfaces_.end() || picture == nullptr) return std::nullopt;
  // The pointer may be on a black surface, so both outputs' areas go in. The namespace is spelled
  // out because this method's own name hides the free function.
  return wayland::PointerToPicture(x, y, (*on)->Output().Area(), picture->Output().Area(),
                                   picture->Geometry(), picture->Placement());
}

void TWaylandScreen::DropClosed() {
  if (!closedDue_) return;
  closedDue_ = false;
  std::erase_if(surfaces_, [](const auto& surface) { return surface->Closed(); });
  ChoosePicture();
}

void TWaylandScreen::OutputChanged(TWaylandOutput& output) {
  const bool covered = std::any_of(surfaces_.begin(), surfaces_.end(),
                                   [&](const auto& s) { return &s->Output() == &output; });
  if (!covered) Cover(output);
  // The outputs' places may have changed: the picture goes by the rule again.
  ChoosePicture();
}

void TWaylandScreen::OutputGone(TWaylandOutput& output) {
  std::erase_if(surfaces_, [&](const auto& surface) { return &surface->Output() == &output; });
  ChoosePicture();
}

void TWaylandScreen::FrameShown() {
  committedAt_.reset();
}

void TWaylandScreen::SurfaceConfigured() {
  // The event does not say which surface it came from, so all are visited; ShowBlack sends nothing
  // where the black already stands at the right size.
  for (const auto& surface : surfaces_) {
    if (!surface->Configured()) continue;
    if (surface->ShowsPicture()) {
      // At its new size at once, not at the next frame: a frame may be a while away.
      if (!surface->FramePending()) Show(*surface);
    } else {
      surface->ShowBlack();
    }
  }
}

void TWaylandScreen::SurfaceClosed(bool byUser) {
  if (byUser) {
    events_.ClosedByUser();
  } else {
    // Only noted here, since this runs inside the surface's own listener; DropClosed does the
    // erasing.
    closedDue_ = true;
  }
}

}  // namespace platform::wayland
