// The Win32 display's handling of the window messages that are not input: repainting from the
// back surface, the system commands, pointer positions over the bars of a window larger than the
// picture, and a failure inside the window procedure.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/framework/errors.h"
#include "platform/framework/graphics.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/windows_api.h"
#include "simd/kernel_set.h"
#include "tests/wine/win32_screen.h"

namespace platform::win32 {
namespace {

class Win32MessagesTest : public testing::Test {
 protected:
  void SetUp() override {
    display_ = std::make_unique<TWin32Display>(backend_, harness::SaverDisplayRequest());
    DropPendingEvents();
  }

  // What showing or moving the window brought (activation, the pointer's place) is not under
  // test: let it all arrive and drop it.
  void DropPendingEvents() {
    TEvent ignored;
    while (backend_.WaitEvent(ignored, 200)) {
    }
  }

  void FillBackSurface(std::uint16_t colour) {
    TSurfaceMemory surface = display_->BackSurface();
    for (int y = 0; y < surface.Height; ++y) {
      for (int x = 0; x < surface.Width; ++x) surface.Row(y)[x] = colour;
    }
  }

  COLORREF PixelOnScreen(int x, int y) {
    HDC screen = GetDC(display_->Window());
    const COLORREF pixel = GetPixel(screen, x, y);
    ReleaseDC(display_->Window(), screen);
    return pixel;
  }

  TWin32Backend backend_;
  std::unique_ptr<TWin32Display> display_;
};

TEST_F(Win32MessagesTest, PaintShowsTheBackSurfaceAgain) {
  FillBackSurface(To565(0, 128, 0));
  display_->Flip(simd::BestKernelSet());
  // Something else draws over the window; the back surface changes but is not flipped.
  HWND window = display_->Window();
  HDC target = GetDC(window);
  const RECT all{0, 0, 800, 600};
  FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(window, target);
  FillBackSurface(To565(255, 0, 0));
  ASSERT_GT(GetGValue(PixelOnScreen(400, 300)), 200) << "the white did not land";

  // Repainting shows the back surface as it is now, over the whole window.
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{400, 300}, std::pair{799, 599}}) {
    const COLORREF pixel = PixelOnScreen(x, y);
    EXPECT_NEAR(GetRValue(pixel), 255, 8) << x << "," << y;
    EXPECT_EQ(GetGValue(pixel), 0) << x << "," << y;
  }
}

TEST_F(Win32MessagesTest, SystemCommandsNeitherStopNorHideTheSaver) {
  HWND window = display_->Window();
  // Another screensaver starting, or Alt opening the (absent) window menu: swallowed. No event
  // comes of them, and the window stays as it was, on top and shown. (Wine's own handling of
  // both does nothing that shows, so here they only prove that the saver carries on.)
  EXPECT_EQ(SendMessageW(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
  EXPECT_EQ(SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
  TEvent none;
  EXPECT_FALSE(backend_.WaitEvent(none, 100));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)) & WS_EX_TOPMOST);
  EXPECT_EQ(CurrentDepth(), 16);

  // Closing from the system (Alt+F4, the task list) goes the way of any close request: an event
  // for the loop, and the window stays until the display is released.
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  TEvent event;
  ASSERT_TRUE(backend_.WaitEvent(event, 1000));
  EXPECT_EQ(event.Type, TEvent::Kind::Close);
  EXPECT_TRUE(IsWindow(window));
}

TEST_F(Win32MessagesTest, PointerOverTheBarsLiesBeyondThePicturesEdges) {
  // A window wider than the picture: 800 x 600 centred, bars of 100 columns left and right.
  HWND window = display_->Window();
  ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 1000, 600, SWP_NOZORDER | SWP_NOACTIVATE));
  RECT client{};
  GetClientRect(window, &client);
  ASSERT_EQ(std::tie(client.right, client.bottom), std::make_tuple(1000L, 600L));
  DropPendingEvents();

  struct Case {
    int x, y;  // in the window, as the message carries them (signed 16 bits each)
    int pictureX, pictureY;
  };
  const Case cases[] = {
      {0, 0, -100, 0},       // the left bar's first column
      {99, 300, -1, 300},    // its last
      {100, 300, 0, 300},    // the picture's first column
      {899, 599, 799, 599},  // its last pixel
      {999, 300, 899, 300},  // the right bar
      {-20, -3, -120, -3},   // outside the window, while the pointer is captured
  };
  for (const Case& c : cases) {
    PostMessageW(window, WM_MOUSEMOVE, 0,
                 MAKELPARAM(static_cast<WORD>(static_cast<short>(c.x)),
                            static_cast<WORD>(static_cast<short>(c.y))));
    TEvent event;
    ASSERT_TRUE(backend_.WaitEvent(event, 1000));
    ASSERT_EQ(event.Type, TEvent::Kind::MouseMove);
    EXPECT_EQ(std::tie(event.X, event.Y), std::make_tuple(c.pictureX, c.pictureY))
        << "at " << c.x << "," << c.y;
  }
}

// A monitor that cannot be covered while the saver runs fails inside the window procedure, which
// must not throw through the system's dispatch: the wait raises it once, after the dispatch.
TEST_F(Win32MessagesTest, FailureInTheWindowProcedureIsRaisedByTheWaitOnce) {
  backend_.Fail(std::make_exception_ptr(EPlatformError("cannot cover another monitor")));
  PostMessageW(display_->Window(), WM_NULL, 0, 0);
  TEvent event;
  EXPECT_THROW(backend_.WaitEvent(event, 1000), EPlatformError);
  PostMessageW(display_->Window(), WM_NULL, 0, 0);
  EXPECT_NO_THROW(EXPECT_FALSE(backend_.WaitEvent(event, 100)));
}

}  // namespace
}  // namespace platform::win32
