#include "platform/x11/x11_framebuffer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <optional>
#include <string>

#include "platform/framework/errors.h"
#include "platform/picture/picture_damage.h"
#include "platform/picture/picture_scaler.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_render_scaler.h"

namespace platform::x11 {
namespace {

constexpr int kHostByteOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;

// The shared segment of an image: attached on both sides while it lives.
struct TSharedSegment {
  ::Display* display = nullptr;  // set once the server has attached it
  XShmSegmentInfo info{};

  ~TSharedSegment() {
    if (info.shmaddr == nullptr) return;
    if (display != nullptr) {
      XShmDetach(display, &info);
      XSync(display, False);
    }
    shmdt(info.shmaddr);
  }
};

}  // namespace

struct TX11Framebuffer::TImage {
  ::Display* display = nullptr;
  XImage* image = nullptr;
  std::optional<TSharedSegment> shared;
  std::vector<char> memory;  // without shared memory
  GC gc = nullptr;
  picture::TPixelFormat format;
  std::optional<picture::TPictureScaler>
      scaler;                             // unless the frame is composed straight in the image
  std::unique_ptr<TRenderScaler> render;  // the server scales: the image is the picture
  std::optional<picture::TPictureDamage> damage;  // where only the changed tiles are drawn and sent
  std::vector<TRect> drawn;                       // this frame's, in the picture rectangle
  std::vector<XRectangle> clip;  // the same, as the server's copy is clipped to them
  unsigned long lastPut = 0;     // the request number of the last image sent

  ~TImage() {
    render.reset();
    shared.reset();  // detached before the image goes
    if (image != nullptr) {
      image->data = nullptr;  // the shared memory or the vector's
      XDestroyImage(image);
    }
    if (gc != nullptr) XFreeGC(display, gc);
  }
};

namespace {

// DRI3 is how a server that draws with a graphics processor shares its buffers; one that draws
// with the processor alone does not offer it.
bool DrawsWithGpu(::Display* display) {
  int opcode = 0;
  int event = 0;
  int error = 0;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) == True;
}

}  // namespace

TX11Framebuffer::TX11Framebuffer(TX11Window window, int pictureWidth, int pictureHeight,
                                 const char* windowName, bool allowSharedMemory,
                                 picture::TScaling scaling)
    : window_(window),
      windowName_(windowName),
      pictureWidth_(pictureWidth),
      pictureHeight_(pictureHeight),
      picture_(static_cast<std::size_t>(pictureWidth) * pictureHeight, 0),
      shareMemory_(allowSharedMemory && XShmQueryExtension(window.Connection) == True),
      scaling_(scaling),
      serverHasGpu_(DrawsWithGpu(window.Connection)) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(window_.Connection, window_.Id, &attributes)) {
    throw EPlatformError(std::string("cannot read the attributes of ") + windowName_ +
                         " (XGetWindowAttributes)");
  }
  const Visual* visual = attributes.visual;
  // A DirectColor window takes the same pixel values: SDL picks such a visual where the server
  // offers one (Xvfb and Xorg do at depth 24) and fills its colormap with the identity ramp.
  if ((visual->c_class != TrueColor && visual->c_class != DirectColor) || visual->red_mask == 0 ||
      visual->green_mask == 0 || visual->blue_mask == 0) {
    throw EPlatformError(std::string(windowName_) +
                         " is not true colour: the picture cannot be drawn");
  }
  visual_ = attributes.visual;
  depth_ = static_cast<unsigned>(attributes.depth);
  placement_ = PlacePicture(attributes.width, attributes.height, pictureWidth_, pictureHeight_);
  MakeImage();
}

TX11Framebuffer::~TX11Framebuffer() = default;

bool TX11Framebuffer::SharedMemory() const {
  return image_ && image_->shared.has_value();
}

bool TX11Framebuffer::ServerScales() const {
  return image_ && image_->render;
}

bool TX11Framebuffer::Direct() const {
  return image_ && !image_->scaler;
}

void TX11Framebuffer::Exposed() {
  barsDue_ = true;
  if (image_ && image_->damage) image_->damage->MarkAll();
}

void TX11Framebuffer::Resize(int width, int height) {
  const TPicturePlacement placement = PlacePicture(width, height, pictureWidth_, pictureHeight_);
  if (placement == placement_) return;
  placement_ = placement;
  barsDue_ = true;
  MakeImage();
}

// The image of the picture rectangle as it is placed now, in shared memory while the server takes
// it; none while the window is empty. Where the picture is scaled and the server can scale it
// exactly, the image is the picture in the window's format, for the server to scale; otherwise it
// is the window's pixels of the picture rectangle. Who scales, and whether the frame is converted
// and its damage tracked: picture_route.h.
void TX11Framebuffer::MakeImage() {
  image_.reset();
  const TRect& shown = placement_.Picture;
  if (shown.Width() <= 0 || shown.Height() <= 0) return;
  auto* visual = static_cast<Visual*>(visual_);
  const picture::TImageFacts facts{.Scaling = scaling_,
                                   .SharedMemory = shareMemory_,
                                   .ServerHasGpu = serverHasGpu_,
                                   .OneToOne = placement_.OneToOne()};
  std::unique_ptr<TRenderScaler> render;
  if (picture::AsksServerToScale(facts)) {
    render = TRenderScaler::Make(window_, visual_, depth_, placement_);
  }
  const unsigned depth = depth_;
  const auto width = static_cast<unsigned>(render ? pictureWidth_ : shown.Width());
  const auto height = static_cast<unsigned>(render ? pictureHeight_ : shown.Height());
  auto image = std::make_unique<TImage>();
  image->display = window_.Connection;
  // XPutImage only where the server cannot share memory with this process (a remote display).
  if (shareMemory_) {
    TSharedSegment& segment = image->shared.emplace();
    image->image = XShmCreateImage(window_.Connection, visual, depth, ZPixmap, nullptr,
                                   &segment.info, width, height);
    // Readable and writable by this user only; the server attaches it by its id.
    if (image->image != nullptr && image->image->byte_order == kHostByteOrder) {
      const auto bytes = static_cast<std::size_t>(image->image->bytes_per_line) * height;
      segment.info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    } else {
      segment.info.shmid = -1;
    }
    // shmat's failure value, (void*)-1.
    void* const failed = reinterpret_cast<void*>(-1);  // NOLINT(performance-no-int-to-ptr)
    void* memory = segment.info.shmid < 0 ? failed : shmat(segment.info.shmid, nullptr, 0);
    // Removed now, it goes away once both sides have detached, even if this process dies.
    if (segment.info.shmid >= 0) shmctl(segment.info.shmid, IPC_RMID, nullptr);
    if (memory != failed) {
      segment.info.shmaddr = image->image->data = static_cast<char*>(memory);
      segment.info.readOnly = False;
      // A server on another machine, or of another user, refuses the attach.
      TX11ErrorTrap trap(window_.Connection);
      XShmAttach(window_.Connection, &segment.info);
      if (trap.Check() == 0) {
        segment.display = window_.Connection;
      } else {
        shareMemory_ = false;
      }
    } else {
      shareMemory_ = false;
    }
    // Refused: made again for XPutImage, where the choice of scaling may differ.
    if (!shareMemory_) {
      image.reset();
      MakeImage();
      return;
    }
  }
  if (!image->image) {
    image->image =
        XCreateImage(window_.Connection, visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (image->image == nullptr) {
      throw EPlatformError(std::string("cannot create the image for ") + windowName_ +
                           " (XCreateImage)");
    }
    // Written in this machine's order; Xlib reorders it for a server that differs.
    image->image->byte_order = kHostByteOrder;
    image->memory.assign(static_cast<std::size_t>(image->image->bytes_per_line) * height, 0);
    image->image->data = image->memory.data();
  }
  image->format = {image->image->red_mask, image->image->green_mask, image->image->blue_mask,
                   image->image->bits_per_pixel};
  if (!image->format.Drawable()) {
    throw EPlatformError(std::string(windowName_) + " has a pixel format the saver cannot draw");
  }
  const picture::TPictureRoute route =
      picture::RoutePicture(facts, render != nullptr, image->format);
  if (route.Converted) {
    // With the server scaling, the image is the picture, only converted.
    const TPicturePlacement imaged =
        render ? PlacePicture(pictureWidth_, pictureHeight_, pictureWidth_, pictureHeight_)
               : placement_;
    image->scaler.emplace(image->format, imaged);
    if (route.TracksDamage) image->damage.emplace(pictureWidth_, pictureHeight_);
  }
  image->render = std::move(render);
  image->gc = XCreateGC(window_.Connection, window_.Id, 0, nullptr);
  // Xlib makes the context on its side and fails only for want of memory.
  if (image->gc == nullptr) throw EPlatformError("cannot create a graphics context (XCreateGC)");
  image_ = std::move(image);
}

void TX11Framebuffer::WaitForServer() {
  if (image_->shared && XLastKnownRequestProcessed(image_->display) < image_->lastPut) {
    XSync(image_->display, False);
  }
}

TSurfaceMemory TX11Framebuffer::Surface() {
  if (Direct()) {
    WaitForServer();
    XImage* image = image_->image;
    if (image_->format.IsXrgb()) {
      return {.Pitch = image->bytes_per_line / 4,
              .Width = pictureWidth_,
              .Height = pictureHeight_,
              .Xrgb = reinterpret_cast<std::uint32_t*>(image->data)};
    }
    return {reinterpret_cast<std::uint16_t*>(image->data), image->bytes_per_line / 2, pictureWidth_,
            pictureHeight_};
  }
  return {picture_.data(), pictureWidth_, pictureWidth_, pictureHeight_};
}

void TX11Framebuffer::PaintBars() {
  XSetClipMask(window_.Connection, image_->gc, None);  // the last frame's
  XSetForeground(window_.Connection, image_->gc, 0);   // black in a true-colour visual
  XRectangle bars[4];
  for (int i = 0; i < placement_.BarCount; ++i) {
    const TRect& bar = placement_.Bars[static_cast<std::size_t>(i)];
    bars[i] = {static_cast<short>(bar.Left), static_cast<short>(bar.Top),
               static_cast<unsigned short>(bar.Width()), static_cast<unsigned short>(bar.Height())};
  }
  XFillRectangles(window_.Connection, window_.Id, image_->gc, bars, placement_.BarCount);
}

void TX11Framebuffer::Present(simd::TKernelSet kernels) {
  if (!image_) return;
  XImage* image = image_->image;
  if (image_->scaler) {
    WaitForServer();
    auto* pixels = reinterpret_cast<std::byte*>(image->data);
    if (image_->damage) {
      const TSurfaceMemory picture = Surface();
      image_->drawn.clear();
      image_->damage->Update(picture, kernels);
      image_->scaler->DrawChanged(picture, pixels, image->bytes_per_line, *image_->damage,
                                  image_->drawn, kernels);
    } else {
      image_->scaler->Draw(Surface(), pixels, image->bytes_per_line, kernels);
    }
  }
  if (barsDue_) {
    if (placement_.BarCount > 0) PaintBars();
    barsDue_ = false;
  }
  const TRect& shown = placement_.Picture;
  // The image goes to the server's pixmap of the picture, or straight to the window.
  const ::Drawable target = image_->render ? image_->render->Pixmap() : window_.Id;
  GC gc = image_->render ? static_cast<GC>(image_->render->Context()) : image_->gc;
  const int left = image_->render ? 0 : shown.Left;
  const int top = image_->render ? 0 : shown.Top;
  const auto width = static_cast<unsigned>(image->width);
  const auto height = static_cast<unsigned>(image->height);
  if (image_->damage) {
    // Nothing changed: nothing to send.
    if (image_->drawn.empty()) {
      XFlush(image_->display);
      return;
    }
    image_->clip.clear();
    for (const TRect& r : image_->drawn) {
      image_->clip.push_back({static_cast<short>(r.Left), static_cast<short>(r.Top),
                              static_cast<unsigned short>(r.Width()),
                              static_cast<unsigned short>(r.Height())});
    }
    // Runs left to right in rows of tiles top to bottom, each row of one height: banded.
    XSetClipRectangles(image_->display, gc, left, top, image_->clip.data(),
                       static_cast<int>(image_->clip.size()), YXBanded);
  }
  if (image_->shared) {
    image_->lastPut = XNextRequest(image_->display);
    XShmPutImage(image_->display, target, gc, image, 0, 0, left, top, width, height, True);
  } else {
    XPutImage(image_->display, target, gc, image, 0, 0, left, top, width, height);
  }
  if (image_->render) image_->render->Draw();
  XFlush(image_->display);
}

}  // namespace platform::x11
