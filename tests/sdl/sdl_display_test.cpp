// The SDL display on a real X server (Xvfb, 1024 x 768 x 24 with an 800 x 600 mode added, see
// run_on_xvfb.sh): each step of taking the screen made to fail in turn, and what the user is told
// and what is left on the server afterwards, seen through a connection of the test's own; and
// the window's size followed as its events tell it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "harness/display_request.h"
#include "platform/framework/errors.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_owners.h"
#include "simd/kernel_set.h"

// Last: its macros (None, KeyPress ...) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::sdl {
namespace {

using Step = TSdlDisplayStep;

// The server as another client sees it now.
struct ServerView {
  int width = 0;
  int height = 0;
  unsigned windows = 0;  // top-level windows, mapped or not
  bool operator==(const ServerView&) const = default;
};

void PrintTo(const ServerView& view, std::ostream* out) {
  *out << view.width << " x " << view.height << ", " << view.windows << " windows";
}

ServerView LookAtServer() {
  ServerView view;
  ::Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return view;
  // A new connection learns the screen's size as it is now.
  view.width = DisplayWidth(display, DefaultScreen(display));
  view.height = DisplayHeight(display, DefaultScreen(display));
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &view.windows)) {
    XFree(children);
  }
  XCloseDisplay(display);
  return view;
}

class SdlDisplayTest : public testing::Test {
 protected:
  // The guardian forks, so it comes before SDL starts.
  static void SetUpTestSuite() { guardian_ = new TModeGuardian(); }
  static void TearDownTestSuite() {
    delete guardian_;
    guardian_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under run_on_xvfb.sh";
    // As the backend sets it: frames are plain copies, with no GPU context behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    video_.emplace();
    before_ = LookAtServer();
    ASSERT_EQ(before_.width, 1024) << "run under run_on_xvfb.sh";
  }

  static TModeGuardian* guardian_;
  std::optional<TSdlVideo> video_;
  ServerView before_;
};

TModeGuardian* SdlDisplayTest::guardian_ = nullptr;

// A hook that fails `step` as SDL would: its error set, the call not made.
TFaultPoints<Step> FailAt(Step step) {
  return TFaultPoints<Step>([step](Step at) {
    if (at != step) return false;
    SDL_SetError("made to fail by the test");
    return true;
  });
}

TEST_F(SdlDisplayTest, EachFailedStepIsNamedWithSdlsReasonAndLeavesNothingBehind) {
  const struct {
    Step step;
    std::string message;
    bool modeRefused;
  } cases[] = {
      {Step::CreateWindow, "cannot create the window (SDL_CreateWindow: made to fail by the test)",
       false},
      {Step::CreateBackSurface,
       "cannot create the back surface (SDL_CreateRGBSurfaceWithFormatFrom: made to fail by the "
       "test)",
       false},
      // The desktop is the last fallback, tried when no mode could be switched to. On this
      // server the mode at its own depth would be had: both fail here.
      {Step::CoverDesktop, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    TFaultPoints<Step> faults = FailAt(c.step);
    if (c.step == Step::CoverDesktop) {
      faults = TFaultPoints<Step>([](Step at) {
        if (at != Step::SwitchMode && at != Step::CoverDesktop) return false;
        SDL_SetError("made to fail by the test");
        return true;
      });
    }
    try {
      TSdlDisplay display(harness::SaverDisplayRequest(), nullptr, *guardian_, faults);
      ADD_FAILURE() << "the display opened";
    } catch (const EDisplayModeRefused&) {
      EXPECT_TRUE(c.modeRefused);
    } catch (const EPlatformError& error) {
      EXPECT_FALSE(c.modeRefused);
      EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_EQ(LookAtServer(), before_);
  }
}

// A throw once the mode is switched (the window shown, text input on) still gives back the
// window and with it the mode.
TEST_F(SdlDisplayTest, AThrowAfterTheSwitchGivesTheWindowAndTheModeBack) {
  for (const Step step : {Step::ShowWindow, Step::CreateFramebuffer}) {
    SCOPED_TRACE(static_cast<int>(step));
    std::optional<ServerView> atThrow;
    const TFaultPoints<Step> faults([&](Step at) {
      if (at != step) return false;
      atThrow = LookAtServer();
      throw std::runtime_error("thrown by the test");
    });
    EXPECT_THROW(TSdlDisplay(harness::SaverDisplayRequest(), nullptr, *guardian_, faults),
                 std::runtime_error);
    ASSERT_TRUE(atThrow.has_value());
    EXPECT_EQ(atThrow->width, 800);  // the mode was switched when the throw came
    EXPECT_EQ(atThrow->height, 600);
    EXPECT_EQ(atThrow->windows, before_.windows + 1);
    EXPECT_EQ(LookAtServer(), before_);
  }
}

// Steps whose failure only narrows the fallback order: the display still opens, in the mode
// that is left, and gives the screen back when it closes.
TEST_F(SdlDisplayTest, FallsBackWhenAModeCannotBeHadAndGivesTheScreenBack) {
  const struct {
    std::optional<Step> failing;
    TScreenMode mode;
    int width;
  } cases[] = {
      {std::nullopt, TScreenMode::CurrentDepth, 800},       // 16 bits refused, 24 bits taken
      {Step::ReadDesktopMode, TScreenMode::Desktop, 1024},  // the depth to try is unknown
      {Step::SwitchMode, TScreenMode::Desktop, 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing ? static_cast<int>(*c.failing) : -1);
    std::optional<TSdlDisplay> display;
    display.emplace(harness::SaverDisplayRequest(), nullptr, *guardian_,
                    c.failing ? FailAt(*c.failing) : TFaultPoints<Step>());
    EXPECT_EQ(display->Mode(), c.mode);
    EXPECT_EQ(LookAtServer().width, c.width);
    display->Flip(simd::BestKernelSet());
    display.reset();
    EXPECT_EQ(LookAtServer(), before_);
  }
}

// The window's pixel at (x, y), once the server has done what the display asked.
unsigned long PixelAt(const x11::TX11Window& window, int x, int y) {
  XSync(window.Connection, False);
  XImage* image = XGetImage(window.Connection, window.Id, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return ~0UL;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

// A frame of one colour, given in 5-6-5, composed on `surface` in the surface's own format.
void Compose(const TSurfaceMemory& surface, std::uint16_t colour, std::uint32_t widened) {
  for (int y = 0; y < surface.Height; ++y) {
    if (surface.Xrgb != nullptr) {
      std::fill_n(surface.XrgbRow(y), surface.Width, widened);
    } else {
      std::fill_n(surface.Row(y), surface.Width, colour);
    }
  }
}

// What the backend's loop does between frames: the window's events read and handed on.
void TakeEventsBetweenFrames(TSdlBackend& backend, const x11::TX11Window& window) {
  XSync(window.Connection, False);
  SDL_PumpEvents();
  TEvent event;
  while (backend.WaitEvent(event, 0)) {
  }
}

// The display follows its window's size as SDL's size-changed event tells it, between frames,
// and never while a frame is under way: one composed before the window changed is shown whole,
// where it was composed for.
TEST(SdlBackendDisplay, FollowsTheWindowsSizeOnlyAsItsEventTellsIt) {
  TSdlBackend backend(TSdlVideoDriver::X11);
  const std::unique_ptr<TDisplayDevice> device =
      backend.OpenDisplay(harness::SaverDisplayRequest());
  auto& display = dynamic_cast<TSdlDisplay&>(*device);
  ASSERT_TRUE(display.X11Window());
  const x11::TX11Window window = *display.X11Window();
  TakeEventsBetweenFrames(backend, window);
  ASSERT_EQ(display.Placement().Picture, (TRect{0, 0, 800, 600}));  // the mode switched to

  constexpr std::uint16_t kGreen = 0x07E0;
  constexpr std::uint16_t kRed = 0xF800;
  Compose(display.BackSurface(), kGreen, 0x00FF00);
  // The window made smaller while the frame is under way, as a window manager might, and SDL
  // has read it: the event is still to be handed on.
  XResizeWindow(window.Connection, window.Id, 640, 480);
  XSync(window.Connection, False);
  SDL_PumpEvents();
  display.Flip(simd::BestKernelSet());
  EXPECT_EQ(PixelAt(window, 320, 240), 0x00FF00U) << "the frame composed is not what was shown";
  EXPECT_EQ(display.Placement().Picture, (TRect{0, 0, 800, 600}));

  TakeEventsBetweenFrames(backend, window);
  EXPECT_EQ(display.Placement().Picture, (TRect{0, 0, 640, 480}));
  Compose(display.BackSurface(), kRed, 0xFF0000);
  display.Flip(simd::BestKernelSet());
  EXPECT_EQ(PixelAt(window, 0, 0), 0xFF0000U);
  EXPECT_EQ(PixelAt(window, 639, 479), 0xFF0000U);
}

// SDL_Quit comes however the backend's start-up ends after SDL_Init: here SDL finds only its
// dummy driver, which shows nothing.
TEST(SdlBackendStart, FailureAfterSdlInitQuitsSdl) {
  const char* display = std::getenv("DISPLAY");
  const std::string kept = display ? display : "";
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  try {
    TSdlBackend backend(TSdlVideoDriver::Named);
    ADD_FAILURE() << "the backend started on SDL's dummy driver";
  } catch (const EPlatformError& error) {
    EXPECT_EQ(std::string(error.what()),
              "no display to run on (only SDL's dummy driver is available)");
  }
  EXPECT_EQ(SDL_WasInit(0), 0u);
  unsetenv("SDL_VIDEODRIVER");
  if (display) setenv("DISPLAY", kept.c_str(), 1);
}

}  // namespace
}  // namespace platform::sdl
