// The Win32 backend on its own: the mode fallback order, where the picture sits on screens of
// other sizes, and, on a real (Wine) display, the mode switch and its undoing, GDI text on the
// 5-6-5 back surface, the flip and the translation of window messages into events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics.h"
#include "platform/win32/screen_layout.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/windows_api.h"
#include "tests/wine/win32_screen.h"

namespace platform::win32 {
namespace {

// --- the fallback order, with a scripted display driver ---

struct ScriptedSwitcher : TModeSwitcher {
  int current = 32;
  std::vector<int> accepted;  // depths at which 800 x 600 is granted
  std::vector<std::tuple<int, int, int>> tries;

  int CurrentBitCount() override { return current; }
  bool TrySwitch(int width, int height, int bitCount) override {
    tries.emplace_back(width, height, bitCount);
    for (int depth : accepted) {
      if (depth == bitCount) return true;
    }
    return false;
  }
};

struct FallbackCase {
  std::string name;
  int current;
  std::vector<int> accepted;
  TScreenMode mode;
  std::vector<int> triedDepths;
};

class ModeFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(ModeFallback, TriesExactThenCurrentDepthThenKeepsTheDesktop) {
  const FallbackCase& c = GetParam();
  ScriptedSwitcher driver;
  driver.current = c.current;
  driver.accepted = c.accepted;
  EXPECT_EQ(TakeScreen(driver, 800, 600, 16), c.mode);
  std::vector<int> depths;
  for (const auto& [w, h, bits] : driver.tries) {
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    depths.push_back(bits);
  }
  EXPECT_EQ(depths, c.triedDepths);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeFallback,
    testing::Values(FallbackCase{"ExactGranted", 32, {16, 32}, TScreenMode::Exact, {16}},
                    FallbackCase{"CurrentDepth", 32, {32}, TScreenMode::CurrentDepth, {16, 32}},
                    FallbackCase{"NothingAt800x600", 32, {}, TScreenMode::Desktop, {16, 32}},
                    // Already 16 bits: a second try at the same depth would only repeat the first.
                    FallbackCase{"Refused16At16", 16, {}, TScreenMode::Desktop, {16}},
                    FallbackCase{"UnknownDepth", 0, {}, TScreenMode::Desktop, {16}}),
    [](const testing::TestParamInfo<FallbackCase>& p) { return p.param.name; });

// --- the picture on screens of other sizes ---

TEST(PictureLayout, FourByThreeCentredWithBars) {
  struct Case {
    int width, height;
    TRect expected;
  };
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600}},      // the mode asked for: the picture as it is
      {1280, 720, {160, 0, 1120, 720}},  // wide: bars left and right
      {1280, 1024, {0, 32, 1280, 992}},  // tall: bars above and below
      {1600, 1200, {0, 0, 1600, 1200}},  // 4:3: every pixel doubled, no bars
      {0, 0, {0, 0, 0, 0}},              // a minimised window
  };
  for (const Case& c : cases) {
    const TRect r = PictureRect(c.width, c.height, 800, 600);
    EXPECT_EQ(std::tie(r.Left, r.Top, r.Right, r.Bottom),
              std::tie(c.expected.Left, c.expected.Top, c.expected.Right, c.expected.Bottom))
        << c.width << "x" << c.height;
  }
}

TEST(PictureLayout, PointerMapsIntoThePicturesOwnPixels) {
  const TRect wide = PictureRect(1280, 720, 800, 600);
  struct Case {
    int x, y, pictureX, pictureY;
  };
  const Case cases[] = {
      {160, 0, 0, 0},
      {1119, 719, 799, 599},
      {640, 360, 400, 300},
      {0, 0, -133, 0},  // over a bar: beyond the edge, so moves there still count
  };
  for (const Case& c : cases) {
    int x = c.x;
    int y = c.y;
    ClientToPicture(wide, 800, 600, x, y);
    EXPECT_EQ(x, c.pictureX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.pictureY) << c.x << "," << c.y;
  }
}

// --- the real display (run on an 800 x 600 x 24 screen, see CMakeLists.txt) ---

class Win32DisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    depthBefore_ = CurrentDepth();
    display_ = std::make_unique<Win32Display>(backend_, SaverRequest());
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

  Win32Backend backend_;
  std::unique_ptr<Win32Display> display_;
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
  display_->TextOut(690, 3, "qvane.example", font, clBlack);
  display_->ReleaseCanvas();

  surface = display_->BackSurface();
  int left = surface.Width, top = surface.Height, right = -1, bottom = -1, inColour = 0;
  for (int y = 0; y < surface.Height; ++y) {
    for (int x = 0; x < surface.Width; ++x) {
      const std::uint16_t p = surface.Row(y)[x];
      if (p == under) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
      if (p == To565(10, 220, 10)) ++inColour;
    }
  }
  // The cell box starts where the text was asked to go and stays inside the surface.
  EXPECT_EQ(left, 690);
  EXPECT_EQ(top, 3);
  EXPECT_LT(right, 800);
  EXPECT_GE(bottom - top + 1, 11) << "8 points at 96 dpi are 11 pixels";
  EXPECT_LT(bottom, 30);
  EXPECT_GT(inColour, 50);
  // Opaque: nothing of what was beneath shows anywhere inside the box.
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      ASSERT_NE(surface.Row(y)[x], under) << "at " << x << "," << y;
    }
  }
}

TEST_F(Win32DisplayTest, FlipShowsTheBackSurfaceOnTheScreen) {
  TSurfaceMemory surface = display_->BackSurface();
  for (int y = 0; y < surface.Height; ++y) {
    for (int x = 0; x < surface.Width; ++x) surface.Row(y)[x] = To565(0, 128, 0);
  }
  surface.Row(300)[400] = To565(255, 0, 0);
  display_->Flip();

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
