// The X11 framebuffer on a real X server (Xvfb at depth 24 with a 4K screen, see
// ../sdl/run_on_xvfb.sh): what a window shows after a frame, read back from the server, through
// shared memory and through XPutImage, scaled by the server and by the processor, at the picture's
// size and letterboxed up to 4K, and after the window changes size.
#include "platform/x11/x11_framebuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Last: its macros (None, Status ...) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::x11 {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const simd::TKernelSet kBestKernels = simd::BestKernelSet();

std::uint32_t Expanded(std::uint16_t p) {
  const unsigned r = p >> 11;
  const unsigned g = (p >> 5) & 0x3F;
  const unsigned b = p & 0x1F;
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

class X11FramebufferTest : public testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "run under run_on_xvfb.sh";
    ASSERT_EQ(DefaultDepth(display_, DefaultScreen(display_)), 24);
    picture_.resize(static_cast<std::size_t>(kWidth) * kHeight);
    std::mt19937 random(22);
    for (std::uint16_t& p : picture_) p = static_cast<std::uint16_t>(random());
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // A mapped window with a white background, so that bars left unpainted would show.
  ::Window MakeWindow(int width, int height) {
    const int screen = DefaultScreen(display_);
    const ::Window window = XCreateSimpleWindow(
        display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, 0, WhitePixel(display_, screen));
    XMapWindow(display_, window);
    XSync(display_, False);
    return window;
  }

  void Draw(TX11Framebuffer& framebuffer) {
    const TSurfaceMemory surface = framebuffer.Surface();
    ASSERT_EQ(surface.Width, kWidth);
    ASSERT_EQ(surface.Height, kHeight);
    // Composed straight into an x8r8g8b8 image, a frame is the 5-6-5 one widened.
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint16_t pixel = picture_[static_cast<std::size_t>(y) * kWidth + x];
        if (surface.Xrgb != nullptr) {
          surface.XrgbRow(y)[x] = Expanded(pixel);
        } else {
          surface.Row(y)[x] = pixel;
        }
      }
    }
    framebuffer.Present(kBestKernels);
    XSync(display_, False);
  }

  // Window pixels that differ from the picture placed, scaled and widened, with black bars.
  long WrongPixels(::Window window, int width, int height) {
    XImage* shot = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (shot == nullptr) return -1;
    const TPicturePlacement placement = PlacePicture(width, height, kWidth, kHeight);
    const TRect& shown = placement.Picture;
    long wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint32_t want = 0;
        if (x >= shown.Left && x < shown.Right && y >= shown.Top && y < shown.Bottom) {
          const auto sx =
              static_cast<int>(static_cast<long long>(x - shown.Left) * kWidth / shown.Width());
          const auto sy =
              static_cast<int>(static_cast<long long>(y - shown.Top) * kHeight / shown.Height());
          want = Expanded(picture_[static_cast<std::size_t>(sy) * kWidth + sx]);
        }
        wrong += (XGetPixel(shot, x, y) & 0xFFFFFF) != want;
      }
    }
    XDestroyImage(shot);
    return wrong;
  }

  ::Display* display_ = nullptr;
  std::vector<std::uint16_t> picture_;
};

// Where the server scales, it shows exactly what the processor would: the same pixels, read back,
// also for a frame that changes in a few pixels alone.
// It must at the common monitor sizes, whose scales its fixed point can hit, when asked to; at the
// odd sizes it may leave the work to the processor, and at the picture's own size there is none to
// do. Left to choose on this server, which shares memory and has no graphics processor, the
// framebuffer lets the server scale only the frames that go through the socket.
TEST_F(X11FramebufferTest, ShowsThePictureScaledWithBlackBarsAtEverySize) {
  struct Size {
    int width;
    int height;
    bool serverMustScale;
  };
  const Size sizes[] = {{800, 600, false},  {1024, 768, true},  {1000, 700, false},
                        {683, 384, false},  {640, 512, false},  {1366, 768, true},
                        {1920, 1080, true}, {2560, 1440, true}, {3840, 2160, true}};
  const int screen = DefaultScreen(display_);
  const std::pair<picture::TScaling, std::string> scalings[] = {
      {picture::TScaling::Server, "server scaling"},
      {picture::TScaling::Processor, "processor scaling"},
      {picture::TScaling::Chosen, "chosen scaling"}};
  for (const auto& [scaling, scalingName] : scalings) {
    for (const bool shared : {true, false}) {
      for (const Size& size : sizes) {
        SCOPED_TRACE(scalingName + (shared ? ", shared memory " : ", XPutImage ") +
                     std::to_string(size.width) + " x " + std::to_string(size.height));
        ASSERT_LE(size.width, DisplayWidth(display_, screen)) << "run on a 4K screen";
        ASSERT_LE(size.height, DisplayHeight(display_, screen)) << "run on a 4K screen";
        const ::Window window = MakeWindow(size.width, size.height);
        {
          TX11Framebuffer framebuffer({display_, window}, kWidth, kHeight, "the test's window",
                                      shared, scaling);
          EXPECT_EQ(framebuffer.SharedMemory(), shared);
          const bool asked = scaling == picture::TScaling::Server ||
                             (scaling == picture::TScaling::Chosen && !shared);
          if (!asked) {
            EXPECT_FALSE(framebuffer.ServerScales());
          } else if (size.serverMustScale) {
            EXPECT_TRUE(framebuffer.ServerScales());
          }
          // Where the image is of the picture's size (shown as it is, or scaled by the server), the
          // frame is composed straight into it, x8r8g8b8 as it is.
          EXPECT_EQ(framebuffer.Direct(),
                    framebuffer.ServerScales() || (size.width == kWidth && size.height == kHeight));
          Draw(framebuffer);
          EXPECT_EQ(WrongPixels(window, size.width, size.height), 0);
          // The next frame changes in a few pixels, which may be all that is drawn and sent.
          const std::vector<std::uint16_t> first = picture_;
          std::mt19937 random(size.width);
          for (int i = 0; i < 30; ++i) {
            picture_[random() % picture_.size()] = static_cast<std::uint16_t>(random());
          }
          Draw(framebuffer);
          EXPECT_EQ(WrongPixels(window, size.width, size.height), 0);
          picture_ = first;
        }
        XDestroyWindow(display_, window);
      }
    }
  }
}

TEST_F(X11FramebufferTest, FollowsTheWindowsSizeAndPaintsTheBarsAgainWhenExposed) {
  const ::Window window = MakeWindow(800, 600);
  TX11Framebuffer framebuffer({display_, window}, kWidth, kHeight);
  Draw(framebuffer);
  EXPECT_EQ(WrongPixels(window, 800, 600), 0);
  XResizeWindow(display_, window, 1024, 640);
  XSync(display_, False);
  framebuffer.Resize(1024, 640);
  Draw(framebuffer);
  EXPECT_EQ(WrongPixels(window, 1024, 640), 0);
  // Cleared by someone else: the next frame alone, of the same picture, paints neither...
  XClearWindow(display_, window);
  Draw(framebuffer);
  EXPECT_GT(WrongPixels(window, 1024, 640), 0);
  // ...which come back once the loss is reported.
  framebuffer.Exposed();
  Draw(framebuffer);
  EXPECT_EQ(WrongPixels(window, 1024, 640), 0);
  XDestroyWindow(display_, window);
}

}  // namespace
}  // namespace platform::x11
