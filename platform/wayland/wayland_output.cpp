/*
 * Gathers one output's description from the events of wl_output and, where offered, xdg-output.
 * The handlers store values as they come, and the callback runs at a done event, so that its
 * receiver sees a whole set. Area then chooses between the logical area and the one worked out
 * from the mode. The listeners hold this object's address, so the proxies are given up in the
 * destructor.
 */
#include "platform/wayland/wayland_output.h"

#include <wayland-client.h>

#include <utility>

#include "xdg-output-unstable-v1-client-protocol.h"

namespace platform::wayland {

struct TWaylandOutput::TListeners {
  static void Geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                       std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
    auto* self = static_cast<TWaylandOutput*>(data);
    self->x_ = x;
    self->y_ = y;
  }
  static void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                   std::int32_t height, std::int32_t) {
    // A compositor may list modes that are not in use; those are passed over.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    auto* self = static_cast<TWaylandOutput*>(data);
    self->modeWidth_ = width;
    self->modeHeight_ = height;
  }
  static void Done(void* data, wl_output*) {
    auto* self = static_cast<TWaylandOutput*>(data);
    // Set before the callback, so that its receiver already finds the output described.
    self->described_ = true;
    self->changed_(*self);
  }
  static void Scale(void* data, wl_output*, std::int32_t factor) {
    // Area divides by the scale, so it is kept at 1 or more.
    static_cast<TWaylandOutput*>(data)->scale_ = factor > 0 ? factor : 1;
  }
  static void Name(void* data, wl_output*, const char* name) {
    static_cast<TWaylandOutput*>(data)->name_ = name;
  }
  static void Description(void*, wl_output*, const char*) {}

  // The entries follow the protocol's order of events. The empty handler is needed too, as
  // libwayland aborts on an event whose entry is null.
  static constexpr wl_output_listener kOutput{Geometry, Mode, Done, Scale, Name, Description};

  // xdg-output's values take effect with the wl_output's next done.
  static void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto* self = static_cast<TWaylandOutput*>(data);
    self->logical_ = true;
    self->logicalArea_.X = x;
    self->logicalArea_.Y = y;
  }
  static void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    auto* self = static_cast<TWaylandOutput*>(data);
    self->logical_ = true;
    self->logicalArea_.Width = width;
    self->logicalArea_.Height = height;
  }
  // Before version 3 of xdg-output its own done ends a description that changed.
  static void XdgDone(void* data, zxdg_output_v1*) {
    auto* self = static_cast<TWaylandOutput*>(data);
    // Before the first wl_output.done the mode or scale may still be lacking, so nothing is
    // reported yet.
    if (self->described_) self->changed_(*self);
  }
  static void XdgName(void* data, zxdg_output_v1*, const char* name) {
    auto* self = static_cast<TWaylandOutput*>(data);
    // The name from wl_output wins in either order: this one fills an empty name, and Name
    // overwrites it.
    if (self->name_.empty()) self->name_ = name;
  }
  static void XdgDescription(void*, zxdg_output_v1*, const char*) {}

  static constexpr zxdg_output_v1_listener kXdgOutput{LogicalPosition, LogicalSize, XdgDone,
                                                      XdgName, XdgDescription};
};

TWaylandOutput::TWaylandOutput(wl_output* output, std::uint32_t name, std::uint32_t version,
                               std::function<void(TWaylandOutput&)> changed)
    : output_(output), globalName_(name), version_(version), changed_(std::move(changed)) {
  wl_output_add_listener(output_, &TListeners::kOutput, this);
}

TWaylandOutput::~TWaylandOutput() {
  if (xdgOutput_ != nullptr) zxdg_output_v1_destroy(xdgOutput_);
  // Release also tells the compositor that the output is no longer used, but older versions lack
  // the request; destroy frees just the client's proxy.
  if (version_ >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output_);
  } else {
    wl_output_destroy(output_);
  }
}

void TWaylandOutput::DescribeWith(zxdg_output_manager_v1* manager) {
  // Called both when the output is bound and when the manager appears; the call that comes without
  // a manager, or after the work is done, does nothing.
  if (manager == nullptr || xdgOutput_ != nullptr) return;
  xdgOutput_ = zxdg_output_manager_v1_get_xdg_output(manager, output_);
  zxdg_output_v1_add_listener(xdgOutput_, &TListeners::kXdgOutput, this);
}

TOutputArea TWaylandOutput::Area() const {
  // Position and size come in separate events, so a position alone does not count as an area.
  if (logical_ && logicalArea_.Width > 0 && logicalArea_.Height > 0) return logicalArea_;
  // A mode of 3840 by 2160 at scale 2 gives 1920 by 1080.
  return {x_, y_, modeWidth_ / scale_, modeHeight_ / scale_};
}

}  // namespace platform::wayland
