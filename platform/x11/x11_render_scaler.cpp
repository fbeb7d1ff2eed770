#include "platform/x11/x11_render_scaler.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/picture/picture_scaler.h"
#include "platform/x11/x11_error_trap.h"

namespace platform::x11 {
namespace {

constexpr int kHostByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
constexpr double kFixedOne = 65536.0;

// One axis of the server's mapping, in RENDER's 16.16 fixed point: window pixel i samples the
// picture at Scale * (i + 1/2) + Offset, and the nearest filter takes the pixel that holds that
// point. The placement maps i to floor(i * picture / shown), which a point just above
// i * picture / shown reaches; the scale's rounding error grows along the axis, so the point is
// set in the middle of the room that the exact mapping leaves on every pixel, if there is room.
struct TAxis {
  XFixed Scale = 0;
  XFixed Offset = 0;
  bool Fits = false;
};

TAxis PlaceAxis(int picture, int shown) {
  TAxis axis;
  const double exact = static_cast<double>(picture) / shown;
  axis.Scale = static_cast<XFixed>(std::lround(exact * kFixedOne));
  const double error = axis.Scale / kFixedOne - exact;
  // i * picture / shown lies a multiple of this above a whole pixel, and at most 1 - room.
  const double room = static_cast<double>(std::gcd(picture, shown)) / shown;
  const double drift = (shown - 1) * error;
  const double low = -std::min(0.0, drift) + 2 / kFixedOne;
  const double high = room - std::max(0.0, drift) - 2 / kFixedOne;
  axis.Fits = low < high;
  const double above = (low + high) / 2;
  axis.Offset = static_cast<XFixed>(std::lround((above - axis.Scale / kFixedOne / 2) * kFixedOne));
  return axis;
}

// A picture value for each picture column or row that tells them all apart and touches every
// channel's bits.
std::uint16_t Probe(int index) {
  return static_cast<std::uint16_t>((static_cast<unsigned>(index) * 0x9E37U + 0x1234U) & 0xFFFFU);
}

// Sends `pixels`, one picture row or column in the window's format, to `pixmap` as a width x height
// image at (0, 0).
void Upload(::Display* display, ::Pixmap pixmap, GC gc, Visual* visual, unsigned depth,
            const picture::TPictureScaler& scaler, const std::vector<std::uint16_t>& pixels,
            unsigned width, unsigned height) {
  XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0);
  if (image == nullptr) return;
  std::vector<char> memory(static_cast<std::size_t>(image->bytes_per_line) * height);
  image->data = memory.data();
  image->byte_order = kHostByteOrder;
  for (unsigned i = 0; i < pixels.size(); ++i) {
    XPutPixel(image, static_cast<int>(width > 1 ? i : 0), static_cast<int>(width > 1 ? 0 : i),
              scaler.Pixel(pixels[i]));
  }
  XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, width, height);
  image->data = nullptr;
  XDestroyImage(image);
}

}  // namespace

std::unique_ptr<TRenderScaler> TRenderScaler::Make(TX11Window window, void* visual, unsigned depth,
                                                   const TPicturePlacement& placement) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XRenderQueryExtension(window.Connection, &eventBase, &errorBase)) return nullptr;
  std::unique_ptr<TRenderScaler> scaler(new TRenderScaler(window, placement));
  TX11ErrorTrap trap(window.Connection);
  const bool prepared = scaler->Prepare(visual, depth);
  if (trap.Check() != 0 || !prepared) return nullptr;
  if (!scaler->DrawsExactly(visual, depth) || trap.Check() != 0) return nullptr;
  return scaler;
}

TRenderScaler::TRenderScaler(TX11Window window, const TPicturePlacement& placement)
    : window_(window), placement_(placement) {}

TRenderScaler::~TRenderScaler() {
  ::Display* display = window_.Connection;
  // The window's picture went with the window if it is gone already (a locker's, say).
  TX11ErrorTrap trap(display);
  if (source_ != 0) XRenderFreePicture(display, source_);
  if (target_ != 0) XRenderFreePicture(display, target_);
  if (gc_ != nullptr) XFreeGC(display, static_cast<GC>(gc_));
  if (pixmap_ != 0) XFreePixmap(display, pixmap_);
}

// The pixmap, its picture scaled to the window, and the window's picture; false where the
// window's format is not one RENDER knows or the scale cannot be hit exactly. The pixmap has the
// window's own format: the server's fast nearest scaling takes no conversion on the way.
bool TRenderScaler::Prepare(void* visual, unsigned depth) {
  ::Display* display = window_.Connection;
  const TAxis across = PlaceAxis(placement_.PictureWidth, placement_.Picture.Width());
  const TAxis down = PlaceAxis(placement_.PictureHeight, placement_.Picture.Height());
  if (!across.Fits || !down.Fits) return false;
  XRenderPictFormat* format = XRenderFindVisualFormat(display, static_cast<Visual*>(visual));
  if (format == nullptr) return false;
  pixmap_ = XCreatePixmap(display, window_.Id, static_cast<unsigned>(placement_.PictureWidth),
                          static_cast<unsigned>(placement_.PictureHeight), depth);
  gc_ = XCreateGC(display, pixmap_, 0, nullptr);
  source_ = XRenderCreatePicture(display, pixmap_, format, 0, nullptr);
  target_ = XRenderCreatePicture(display, window_.Id, format, 0, nullptr);
  XTransform transform{
      {{across.Scale, 0, across.Offset}, {0, down.Scale, down.Offset}, {0, 0, XDoubleToFixed(1)}}};
  XRenderSetPictureTransform(display, source_, &transform);
  XRenderSetPictureFilter(display, source_, FilterNearest, nullptr, 0);
  return gc_ != nullptr;
}

void TRenderScaler::Draw() const {
  const TRect& shown = placement_.Picture;
  XRenderComposite(window_.Connection, PictOpSrc, source_, 0, target_, 0, 0, 0, 0, shown.Left,
                   shown.Top, static_cast<unsigned>(shown.Width()),
                   static_cast<unsigned>(shown.Height()));
}

// Draws a picture whose every column (and row) differs into a strip of the window's width (and
// one of its height) off screen, reads them back, and compares them with the processor's own
// scaling and conversion of the same picture.
bool TRenderScaler::DrawsExactly(void* visual, unsigned depth) const {
  ::Display* display = window_.Connection;
  auto* xVisual = static_cast<Visual*>(visual);
  const int pictureWidth = placement_.PictureWidth;
  const int pictureHeight = placement_.PictureHeight;
  std::vector<std::uint16_t> row(static_cast<std::size_t>(pictureWidth));
  std::vector<std::uint16_t> column(static_cast<std::size_t>(pictureHeight));
  for (int x = 0; x < pictureWidth; ++x) row[static_cast<std::size_t>(x)] = Probe(x);
  for (int y = 0; y < pictureHeight; ++y) column[static_cast<std::size_t>(y)] = Probe(y);
  auto* gc = static_cast<GC>(gc_);
  // An image of a pixmap has no masks: the window's visual has them.
  XImage* probe = XCreateImage(display, xVisual, depth, ZPixmap, 0, nullptr, 1, 1, 32, 0);
  if (probe == nullptr) return false;
  const picture::TPixelFormat format{xVisual->red_mask, xVisual->green_mask, xVisual->blue_mask,
                                     probe->bits_per_pixel};
  XDestroyImage(probe);
  if (!format.Drawable()) return false;
  const picture::TPictureScaler scaler(format, placement_);
  Upload(display, pixmap_, gc, xVisual, depth, scaler, row, static_cast<unsigned>(pictureWidth), 1);
  Upload(display, pixmap_, gc, xVisual, depth, scaler, column, 1,
         static_cast<unsigned>(pictureHeight));

  const TRect& shown = placement_.Picture;
  XRenderPictFormat* windowFormat = XRenderFindVisualFormat(display, xVisual);
  bool exact = true;
  // Across: window columns against picture columns, in the strip's one row.
  // Down: window rows against picture rows, in the strip's one column.
  for (const bool across : {true, false}) {
    const auto width = static_cast<unsigned>(across ? shown.Width() : 1);
    const auto height = static_cast<unsigned>(across ? 1 : shown.Height());
    const ::Pixmap strip = XCreatePixmap(display, window_.Id, width, height, depth);
    const Picture target = XRenderCreatePicture(display, strip, windowFormat, 0, nullptr);
    XRenderComposite(display, PictOpSrc, source_, 0, target, 0, 0, 0, 0, 0, 0, width, height);
    XImage* image = XGetImage(display, strip, 0, 0, width, height, AllPlanes, ZPixmap);
    XRenderFreePicture(display, target);
    XFreePixmap(display, strip);
    if (image == nullptr) return false;
    const unsigned long mask = format.RedMask | format.GreenMask | format.BlueMask;
    const int count = across ? shown.Width() : shown.Height();
    for (int i = 0; exact && i < count; ++i) {
      const TPoint at =
          across ? TPoint{shown.Left + i, shown.Top} : TPoint{shown.Left, shown.Top + i};
      const TPoint source = placement_.ToPicture(at);
      const std::uint32_t want = scaler.Pixel(Probe(across ? source.X : source.Y));
      const unsigned long got = XGetPixel(image, across ? i : 0, across ? 0 : i);
      exact = (got & mask) == (want & mask);
    }
    XDestroyImage(image);
  }
  return exact;
}

}  // namespace platform::x11
