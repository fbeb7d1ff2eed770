// The Win32 backend on a real (Wine) display: the mode switch and its undoing, GDI text on the
// 5-6-5 back surface, the flip and the translation of window messages into events.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/framework/graphics.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/windows_api.h"
#include "simd/kernel_set.h"
#include "testkit.h"
#include "tests/wine/win32_screen.h"

namespace platform::win32 {
namespace {

// --- the real display (run on an 800 x 600 x 24 screen, see CMakeLists.txt) ---

class Win32DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    depthBefore_ = CurrentDepth();
    display_ = std::make_unique<TWin32Display>(backend_, harness::SaverDisplayRequest());
    // What showing the window brought (activation, the pointer's place) is not under test:
    // let it all arrive and drop it.
    TEvent ignored;
    while (backend_.WaitEvent(ignored, 200)) {
    }
  }

  // The next event, waiting at most a second.
  TEvent Next() {
    TEvent event;
    EXPECT_TRUE(backend_.WaitEvent(event, 1000));
    return event;
  }

  TWin32Backend backend_;
  std::unique_ptr<TWin32Display> display_;
  int depthBefore_ = 0;
};

TEST_F(Win32DisplayTest, TakesTheExactModeFullScreenAndGivesItBack) {
  ASSERT_NE(depthBefore_, 16) << "run this on a screen that is not at 16 bits";
  EXPECT_EQ(display_->Mode(), TScreenMode::Exact);
  EXPECT_EQ(CurrentDepth(), 16);

  HWND window = display_->Window();
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  RECT rect{};
  GetWindowRect(window, &rect);
  EXPECT_EQ(std::tie(rect.left, rect.top, rect.right, rect.bottom),
            std::make_tuple(0L, 0L, 800L, 600L));

  display_.reset();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(CurrentDepth(), depthBefore_);
}

TEST_F(Win32DisplayTest, CreditTextIsOpaqueInItsColourAndEndsInsideTheSurface) {
  const std::uint16_t under = To565(0, 255, 0);  // brighter than any text pixel
  TSurfaceMemory surface = display_->BackSurface();
  ASSERT_EQ(surface.Width, 800);
  ASSERT_EQ(surface.Height, 600);
  for (int y = 0; y < surface.Height; ++y) {
    for (int x = 0; x < surface.Width; ++x) surface.Row(y)[x] = under;
  }
  TFont font;
  font.Color = RGB(10, 220, 10);
  font.Size = 8;
  font.Style = static_cast<std::uint8_t>(TFontStyle::fsBold);
  display_->TextOut(surface, 690, 3, "qvane.example", font, clBlack);
  display_->ReleaseCanvas();

  const testkit::Screenshot shot(display_->BackSurface());
  const testkit::Box box = testkit::Differing(shot, under);
  // The cell box starts where the text was asked to go and stays inside the surface.
  EXPECT_EQ(box.left, 690);
  EXPECT_EQ(box.top, 3);
  EXPECT_LT(box.right, 800);
  EXPECT_GE(box.bottom - box.top + 1, 11) << "8 points at 96 dpi are 11 pixels";
  EXPECT_LT(box.bottom, 30);
  EXPECT_GT(testkit::CountInBox(shot, box, To565(10, 220, 10)), 50);
  // Opaque: nothing of what was beneath shows anywhere inside the box.
  EXPECT_EQ(testkit::CountInBox(shot, box, under), 0);
}

TEST_F(Win32DisplayTest, FlipShowsTheBackSurfaceOnTheScreen) {
  TSurfaceMemory surface = display_->BackSurface();
  for (int y = 0; y < surface.Height; ++y) {
    for (int x = 0; x < surface.Width; ++x) surface.Row(y)[x] = To565(0, 128, 0);
  }
  surface.Row(300)[400] = To565(255, 0, 0);
  display_->Flip(simd::BestKernelSet());

  HDC screen = GetDC(display_->Window());
  const COLORREF green = GetPixel(screen, 10, 10);
  const COLORREF red = GetPixel(screen, 400, 300);
  ReleaseDC(display_->Window(), screen);
  EXPECT_EQ(GetRValue(green), 0);
  EXPECT_NEAR(GetGValue(green), 128, 4);
  EXPECT_NEAR(GetRValue(red), 255, 8);
  EXPECT_EQ(GetGValue(red), 0);
}

TEST_F(Win32DisplayTest, WindowMessagesBecomeTheSaversEvents) {
  HWND window = display_->Window();
  PostMessageW(window, WM_CHAR, L'q', 0);
  // A character beyond the basic plane comes in two halves and leaves as one key.
  PostMessageW(window, WM_CHAR, 0xD83D, 0);
  PostMessageW(window, WM_CHAR, 0xDE00, 0);
  PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(123, 45));
  PostMessageW(window, WM_ACTIVATEAPP, FALSE, 0);
  PostMessageW(window, WM_ACTIVATEAPP, TRUE, 0);
  PostMessageW(window, WM_CLOSE, 0, 0);

  TEvent e = Next();
  EXPECT_EQ(e.Type, TEvent::Kind::KeyPress);
  EXPECT_EQ(e.Key, U'q');
  e = Next();
  EXPECT_EQ(e.Type, TEvent::Kind::KeyPress);
  EXPECT_EQ(e.Key, U'\U0001F600');
  e = Next();
  EXPECT_EQ(e.Type, TEvent::Kind::MouseMove);
  EXPECT_EQ(std::tie(e.X, e.Y), std::make_tuple(123, 45));
  EXPECT_EQ(Next().Type, TEvent::Kind::Deactivate);
  EXPECT_EQ(Next().Type, TEvent::Kind::Activate);
  EXPECT_EQ(Next().Type, TEvent::Kind::Close);
  // Closing is the loop's decision: the window stays until the display is released.
  EXPECT_TRUE(IsWindow(window));

  // With nothing left, a wait runs out and reports no event, but not before its time.
  TEvent none;
  const DWORD start = timeGetTime();
  EXPECT_FALSE(backend_.WaitEvent(none, 50));
  EXPECT_GE(timeGetTime() - start, 50u);
}

}  // namespace
}  // namespace platform::win32
