/*
 * Covers one output with a surface that shows either black or the picture. The constructor gives
 * the surface its role and commits it without a buffer; the compositor's answer reaches Configure,
 * which keeps the logical size and reports it, and until then ShowBlack and Present draw nothing.
 * showsPicture_ decides which of the two may draw. A new size, a new scale or a change between
 * black and picture clears blackShown_, so that the next ShowBlack draws again. Present's frame
 * callback leads to FrameShown, which paces the next frame.
 */
#include "platform/wayland/wayland_output_surface.h"

#include <wayland-client.h>

#include <cstdint>
#include <limits>

#include "fractional-scale-v1-client-protocol.h"
#include "single-pixel-buffer-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {
namespace {

// Names the surface to the compositor, as layer-shell's namespace or as the window's app id.
constexpr const char* kNamespace = "quorvane";

// The buffers' formats: 5-6-5, the picture's own, where the compositor takes it, but on the
// compositors that offer layer-shell (wlroots', KWin), which take x8r8g8b8: sway's renderer
// converts 5-6-5 at every composition, at about four times its work (docs/backends.md).
struct TShmFormat {
  std::uint32_t Code;
  int BytesPerPixel;
  // Must describe the same layout as Code: the compositor reads the buffer by Code, while the
  // scaler writes it by these masks.
  picture::TPixelFormat Masks;
};
constexpr TShmFormat k565{WL_SHM_FORMAT_RGB565, 2, {0xF800, 0x07E0, 0x001F, 16}};
constexpr TShmFormat kXrgb{WL_SHM_FORMAT_XRGB8888, 4, {0xFF0000, 0x00FF00, 0x0000FF, 32}};

// Present asks again for the pixel size of buffers that MakeRing allocated, so the answer must
// stay the same while a ring lives.
const TShmFormat& FormatFor(const TWaylandGlobals& globals) {
  return globals.Takes565() && globals.LayerShell() == nullptr ? k565 : kXrgb;
}

}  // namespace

struct TOutputSurface::TListeners {
  static TOutputSurface& Self(void* data) { return *static_cast<TOutputSurface*>(data); }

  static void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                             std::uint32_t width, std::uint32_t height) {
    // Acknowledged before Configure, whose report may lead to drawing at once: the commit that
    // answers a configure must come after its acknowledgement.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    Self(data).Configure(static_cast<int>(width), static_cast<int>(height));
  }
  static void LayerClosed(void* data, zwlr_layer_surface_v1*) {
    // The compositor no longer shows the surface, so closed_ stops further drawing; it is set
    // first, so that the receiver's calls already see it.
    Self(data).closed_ = true;
    Self(data).events_.SurfaceClosed(false);
  }
  static constexpr zwlr_layer_surface_v1_listener kLayer{LayerConfigure, LayerClosed};

  static void XdgConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    TOutputSurface& self = Self(data);
    // A size of zero leaves it to the client: the output's.
    const TOutputArea area = self.output_.Area();
    // Width and height fall back separately, so a size given for one axis alone is kept.
    self.Configure(self.pendingWidth_ > 0 ? self.pendingWidth_ : area.Width,
                   self.pendingHeight_ > 0 ? self.pendingHeight_ : area.Height);
  }
  static constexpr xdg_surface_listener kXdgSurface{XdgConfigure};

  static void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                wl_array*) {
    // Only stored: xdg_surface.configure follows and ends the batch, and the size is applied
    // there.
    Self(data).pendingWidth_ = width;
    Self(data).pendingHeight_ = height;
  }
  // Only a request to close, so closed_ stays unset and the surface can still be drawn on.
  static void ToplevelClose(void* data, xdg_toplevel*) { Self(data).events_.SurfaceClosed(true); }
  static void ToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
  static void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
  static constexpr xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                                   ToplevelCapabilities};

  // The scale comes in 120ths, so 180 means 1.5. It changes the buffer's size but not the logical
  // one, which Configure would therefore not notice.
  static void PreferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
    TOutputSurface& self = Self(data);
    if (self.preferredScale120_ == static_cast<int>(scale)) return;
    self.preferredScale120_ = static_cast<int>(scale);
    self.blackShown_ = false;
    // Before the first configure there is no size to draw at; the scale is kept and used once
    // Configure reports.
    if (self.Configured()) self.events_.SurfaceConfigured();
  }
  static constexpr wp_fractional_scale_v1_listener kFractional{PreferredScale};

  static void FrameDone(void* data, wl_callback* callback, std::uint32_t) {
    wl_callback_destroy(callback);
    // A callback fires once. It is forgotten before FrameShown, so that a Present made from there
    // can ask for the next one.
    Self(data).frame_ = nullptr;
    Self(data).events_.FrameShown();
  }
  static constexpr wl_callback_listener kFrame{FrameDone};
};

TOutputSurface::TOutputSurface(TWaylandGlobals& globals, TWaylandOutput& output, const char* title,
                               TSurfaceEvents& events)
    : globals_(globals), output_(output), events_(events) {
  surface_ = wl_compositor_create_surface(globals_.Compositor());
  if (globals_.Viewporter() != nullptr) {
    viewport_ = wp_viewporter_get_viewport(globals_.Viewporter(), surface_);
  }
  // The preferred scale is of use only with a viewport, which maps a buffer of fractional scale
  // back to the logical size.
  if (globals_.FractionalScale() != nullptr && viewport_ != nullptr) {
    fractional_ =
        wp_fractional_scale_manager_v1_get_fractional_scale(globals_.FractionalScale(), surface_);
    wp_fractional_scale_v1_add_listener(fractional_, &TListeners::kFractional, this);
  }
  if (globals_.LayerShell() != nullptr) {
    // Above the windows, the panels and the notifications, over the whole output.
    layer_ =
        zwlr_layer_shell_v1_get_layer_surface(globals_.LayerShell(), surface_, output_.Output(),
                                              ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
    zwlr_layer_surface_v1_add_listener(layer_, &TListeners::kLayer, this);
    // A size of 0 leaves the choice to the compositor, which the protocol allows only with the
    // opposite edges anchored, as the next call does.
    zwlr_layer_surface_v1_set_size(layer_, 0, 0);
    zwlr_layer_surface_v1_set_anchor(
        layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Neither moved aside by the panels' zones nor making one.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    // Asks for the keyboard while the surface is shown, so that a key press reaches the saver and
    // not a window below.
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  } else {
    xdgSurface_ = xdg_wm_base_get_xdg_surface(globals_.WmBase(), surface_);
    xdg_surface_add_listener(xdgSurface_, &TListeners::kXdgSurface, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &TListeners::kToplevel, this);
    xdg_toplevel_set_title(toplevel_, title);
    xdg_toplevel_set_app_id(toplevel_, kNamespace);
    xdg_toplevel_set_fullscreen(toplevel_, output_.Output());
  }
  // The first commit carries no buffer: the compositor answers with the size to draw at.
  wl_surface_commit(surface_);
}

TOutputSurface::~TOutputSurface() {
  // A callback still pending would otherwise call FrameDone with a dead object.
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  // The protocol wants the role's objects gone before the surface, and the toplevel before its
  // xdg_surface.
  if (toplevel_ != nullptr) xdg_toplevel_destroy(toplevel_);
  if (xdgSurface_ != nullptr) xdg_surface_destroy(xdgSurface_);
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  if (fractional_ != nullptr) wp_fractional_scale_v1_destroy(fractional_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  wl_surface_destroy(surface_);
  if (singlePixel_ != nullptr) wl_buffer_destroy(singlePixel_);
}

void TOutputSurface::Configure(int width, int height) {
  // Compositors may repeat a configure with the same size; black already shown then stays valid
  // and nobody is told.
  if (width == logicalWidth_ && height == logicalHeight_) return;
  logicalWidth_ = width;
  logicalHeight_ = height;
  blackShown_ = false;
  // Nothing below the saver's surface needs drawing.
  wl_region* opaque = wl_compositor_create_region(globals_.Compositor());
  // The region is in logical coordinates, so no scale enters here. It takes effect with the next
  // commit.
  wl_region_add(opaque, 0, 0, width, height);
  wl_surface_set_opaque_region(surface_, opaque);
  // The compositor has its own copy of the region by now.
  wl_region_destroy(opaque);
  if (Configured()) events_.SurfaceConfigured();
}

TBufferGeometry TOutputSurface::CurrentGeometry() const {
  // A fractional scale needs a viewport to map the buffer back.
  return BufferGeometryFor(logicalWidth_, logicalHeight_, output_.Scale(),
                           viewport_ != nullptr ? preferredScale120_ : 0);
}

// May be called at any time: it does nothing before the first configure, after the surface is
// closed, while the picture is shown, or when black is already up.
void TOutputSurface::ShowBlack() {
  if (!Configured() || closed_ || showsPicture_ || blackShown_) return;
  // Damage beyond the buffer is cut off by the compositor, so the largest value stands for the
  // whole buffer.
  constexpr std::int32_t kWhole = std::numeric_limits<std::int32_t>::max();
  if (globals_.SinglePixel() != nullptr && viewport_ != nullptr) {
    // One black pixel that the compositor fills the output with.
    if (singlePixel_ == nullptr) {
      // Channels span the full 32 bits, so the maximum is full alpha. The buffer is made once and
      // attached again after a change of size, where only the destination differs.
      singlePixel_ = wp_single_pixel_buffer_manager_v1_create_u32_rgba_buffer(
          globals_.SinglePixel(), 0, 0, 0, std::numeric_limits<std::uint32_t>::max());
    }
    wl_surface_attach(surface_, singlePixel_, 0, 0);
    wl_surface_set_buffer_scale(surface_, 1);
    wp_viewport_set_destination(viewport_, logicalWidth_, logicalHeight_);
  } else {
    // A buffer of the output's own pixels, never drawn on: a small one stretched over the output
    // is sampled past its edge by a compositor's fixed-point scaling (sway's leaves rows of the
    // background showing at 1080 lines).
    const TBufferGeometry geometry = CurrentGeometry();
    const TShmFormat& format = FormatFor(globals_);
    black_ = std::make_unique<TShmBuffer>(globals_.Shm(), geometry.Width, geometry.Height,
                                          format.Code, format.BytesPerPixel, 1, 1);
    wl_surface_attach(surface_, black_->Buffer(), 0, 0);
    wl_surface_set_buffer_scale(surface_, geometry.BufferScale);
    if (viewport_ != nullptr) {
      // -1 for both removes a destination set earlier, which would otherwise stay in force.
      wp_viewport_set_destination(viewport_, geometry.ViewportToLogical ? logicalWidth_ : -1,
                                  geometry.ViewportToLogical ? logicalHeight_ : -1);
    }
  }
  wl_surface_damage_buffer(surface_, 0, 0, kWhole, kWhole);
  wl_surface_commit(surface_);
  blackShown_ = true;
}

void TOutputSurface::SetShowsPicture(bool picture) {
  if (picture == showsPicture_) return;
  showsPicture_ = picture;
  blackShown_ = false;
  // The next Present builds the ring anew, at the geometry of that moment.
  ring_.reset();  // fresh buffers, drawn whole
  if (!picture) ShowBlack();
}

// Builds all that depends on the buffer's size: the placement first, as the scaler is made from
// it, then the buffers and a fresh record of what is shown. geometry_ is what Present compares to
// learn that the ring no longer fits.
void TOutputSurface::MakeRing(const TBufferGeometry& geometry, int pictureWidth,
                              int pictureHeight) {
  const TShmFormat& format = FormatFor(globals_);
  geometry_ = geometry;
  placement_ = PlacePicture(geometry.Width, geometry.Height, pictureWidth, pictureHeight);
  scaler_.emplace(format.Masks, placement_);
  ring_.emplace(globals_.Shm(), geometry.Width, geometry.Height, format.Code, format.BytesPerPixel,
                pictureWidth, pictureHeight);
  sinceShown_.emplace(pictureWidth, pictureHeight);
}

// Puts the picture on the surface and returns true when it is there, also when nothing had to
// change. False means that it could not be shown now: no size yet, closed, showing black, or no
// free buffer.
bool TOutputSurface::Present(const TSurfaceMemory& picture, simd::TKernelSet kernels) {
  if (!Configured() || closed_ || !showsPicture_) return false;
  const TBufferGeometry geometry = CurrentGeometry();
  if (!ring_ || geometry != geometry_) MakeRing(geometry, picture.Width, picture.Height);
  // Asked for before sinceShown_ is updated. The other way round, a frame given up for want of a
  // buffer would count as shown, and its change would be missing from the next one.
  TShmBuffer* buffer = ring_->Free();
  if (buffer == nullptr) return false;
  // What the compositor must take anew: the frame's change from the one it shows. None: the
  // surface shows this frame already.
  if (sinceShown_->Update(picture, kernels) == 0) return true;
  const TRect& shown = placement_.Picture;
  const int bytesPerPixel = FormatFor(globals_).BytesPerPixel;
  // The corner of the picture inside the buffer, past any bars: with Left 240, Top 0 and 4 bytes a
  // pixel it lies 960 bytes in.
  std::byte* target = buffer->Pixels() + shown.Top * buffer->Pitch() + shown.Left * bytesPerPixel;
  // This buffer's own change: it may hold a frame from before the one shown.
  buffer->Damage().Update(picture, kernels);
  drawn_.clear();
  scaler_->DrawChanged(picture, target, buffer->Pitch(), buffer->Damage(), drawn_, kernels);
  wl_surface_attach(surface_, buffer->Buffer(), 0, 0);
  buffer->Attached();
  if (!buffer->Shown()) {
    // Bars and all, the first time this buffer is shown.
    wl_surface_damage_buffer(surface_, 0, 0, geometry.Width, geometry.Height);
    buffer->MarkShown();
  } else {
    // DrawChanged left this buffer's rectangles here; the compositor is told those of sinceShown_
    // instead.
    drawn_.clear();
    scaler_->ChangedRectangles(*sinceShown_, drawn_);
    for (const TRect& r : drawn_) {
      // The rectangles count from the picture's corner and the damage from the buffer's, hence the
      // shift.
      wl_surface_damage_buffer(surface_, shown.Left + r.Left, shown.Top + r.Top, r.Width(),
                               r.Height());
    }
  }
  wl_surface_set_buffer_scale(surface_, geometry.BufferScale);
  if (viewport_ != nullptr) {
    if (geometry.ViewportToLogical) {
      wp_viewport_set_destination(viewport_, logicalWidth_, logicalHeight_);
    } else {
      // Removes the destination that black or a fractional scale may have left, since it persists
      // from commit to commit.
      wp_viewport_set_destination(viewport_, -1, -1);
    }
  }
  // At most one callback is pending, so a second Present before it fires does not bring a second
  // FrameShown. It must be requested before the commit it belongs to.
  if (frame_ == nullptr) {
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &TListeners::kFrame, this);
  }
  wl_surface_commit(surface_);
  return true;
}

}  // namespace platform::wayland
