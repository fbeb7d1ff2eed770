// The placement of the picture, shared by the backends: the mode fallback order with a scripted
// display, the letterbox rectangle and its bars, and pointer mapping into the picture's pixels.
#include "platform/contract/screen_placement.h"
#include "app/saver_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
namespace {

// --- the fallback order ---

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
  bool fixedSize = true;
  bool fixedBitCount = true;
};

class ModeFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(ModeFallback, TriesExactThenCurrentDepthThenKeepsTheDesktop) {
  const FallbackCase& c = GetParam();
  ScriptedSwitcher driver;
  driver.current = c.current;
  driver.accepted = c.accepted;
  TDisplayRequest request;
  request.Width = app::kDisplayMode.Width;
  request.Height = app::kDisplayMode.Height;
  request.BitCount = app::kDisplayMode.BitCount;
  request.FixedSize = c.fixedSize;
  request.FixedBitCount = c.fixedBitCount;
  EXPECT_EQ(TakeScreen(driver, request), c.mode);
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
    testing::Values(
        FallbackCase{"ExactGranted", 32, {16, 32}, TScreenMode::Exact, {16}},
        FallbackCase{"CurrentDepth", 24, {24}, TScreenMode::CurrentDepth, {16, 24}},
        FallbackCase{"NothingAt800x600", 24, {}, TScreenMode::Desktop, {16, 24}},
        FallbackCase{"ExactAt16", 16, {16}, TScreenMode::Exact, {16}},
        // Already 16 bits: a second try at the same depth would only repeat the first.
        FallbackCase{"Refused16At16", 16, {}, TScreenMode::Desktop, {16}},
        FallbackCase{"UnknownDepth", 0, {}, TScreenMode::Desktop, {16}},
        // A depth that is not fixed starts at the screen's own.
        FallbackCase{"FreeDepth", 24, {16, 24}, TScreenMode::CurrentDepth, {24}, true, false},
        FallbackCase{"FreeDepthAt16", 16, {16}, TScreenMode::Exact, {16}, true, false},
        FallbackCase{"FreeDepthRefused", 24, {16}, TScreenMode::Desktop, {24}, true, false},
        // A size that is not fixed: the desktop as it is, nothing switched.
        FallbackCase{"FreeSize", 24, {16, 24}, TScreenMode::Desktop, {}, false, true}),
    [](const testing::TestParamInfo<FallbackCase>& p) { return p.param.name; });

// --- the picture and its bars ---

TEST(PicturePlacement, FourByThreeCentredWithBlackBarsAroundIt) {
  struct Case {
    int width, height;
    TRect picture;
    std::vector<TRect> bars;
  };
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600}, {}},  // the mode asked for: the picture as it is
      {1280, 1024, {0, 32, 1280, 992}, {{0, 0, 1280, 32}, {0, 992, 1280, 1024}}},
      {1280, 720, {160, 0, 1120, 720}, {{0, 0, 160, 720}, {1120, 0, 1280, 720}}},
      {1024, 768, {0, 0, 1024, 768}, {}},    // 4:3: scaled, no bars
      {1600, 1200, {0, 0, 1600, 1200}, {}},  // every pixel doubled
      {1366, 768, {171, 0, 1195, 768}, {{0, 0, 171, 768}, {1195, 0, 1366, 768}}},  // odd margin
      // Odd free space: the spare column or row goes right or below, never left or above.
      {1365, 768, {170, 0, 1194, 768}, {{0, 0, 170, 768}, {1194, 0, 1365, 768}}},
      {1280, 1025, {0, 32, 1280, 992}, {{0, 0, 1280, 32}, {0, 992, 1280, 1025}}},
      {640, 480, {0, 0, 640, 480}, {}},                    // smaller than the picture: scaled down
      {801, 601, {0, 0, 801, 600}, {{0, 600, 801, 601}}},  // a row too many: one bar of one row
      {0, 0, {0, 0, 0, 0}, {}},                            // a minimised window
      {1280, -5, {0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    const TPicturePlacement p = PlacePicture(c.width, c.height, 800, 600);
    EXPECT_EQ(p.Picture, c.picture) << c.width << "x" << c.height;
    const std::vector<TRect> bars(p.Bars.begin(), p.Bars.begin() + p.BarCount);
    EXPECT_EQ(bars, c.bars) << c.width << "x" << c.height;
    EXPECT_EQ(p.OneToOne(), c.width == 800 && c.height == 600) << c.width << "x" << c.height;
  }
}

TEST(PicturePlacement, PictureAndBarsCoverTheWindowExactlyOnce) {
  for (const auto& [width, height] :
       {std::pair{1280, 1024}, {1920, 1080}, {1366, 768}, {1024, 600}, {799, 601}, {3, 1000}}) {
    // Plain copies: clang before 16 cannot capture a structured binding in a lambda.
    const int w = width;
    const int h = height;
    const TPicturePlacement p = PlacePicture(w, h, 800, 600);
    std::vector<int> cover(static_cast<std::size_t>(w) * h, 0);
    auto paint = [&](const TRect& r) {
      for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) ++cover[static_cast<std::size_t>(y) * w + x];
      }
    };
    paint(p.Picture);
    for (int i = 0; i < p.BarCount; ++i) paint(p.Bars[static_cast<std::size_t>(i)]);
    EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), static_cast<long>(cover.size()))
        << w << "x" << h;
  }
}

// --- the pointer ---

TEST(PicturePlacement, PointerMapsIntoThePicturesOwnPixels) {
  struct Case {
    int width, height;
    TPoint window, picture;
  };
  const Case cases[] = {
      {800, 600, {0, 0}, {0, 0}},
      {800, 600, {799, 599}, {799, 599}},
      {1280, 1024, {0, 32}, {0, 0}},          // the picture's first pixel, under the top bar
      {1280, 1024, {1279, 991}, {799, 599}},  // its last
      {1280, 1024, {640, 512}, {400, 300}},
      {1280, 1024, {0, 31}, {0, -1}},  // the top bar: beyond the edge, so moves there count
      {1280, 1024, {0, 0}, {0, -20}},
      {1280, 1024, {1279, 1023}, {799, 619}},  // the bottom bar
      {1280, 720, {0, 0}, {-134, 0}},          // the left bar: rounded down, never towards 0
      {1280, 720, {159, 0}, {-1, 0}},
      {1280, 720, {160, 0}, {0, 0}},
      {1280, 720, {1280, 720}, {933, 600}},
      {1024, 768, {-1, -1}, {-1, -1}},
      {0, 0, {17, 4}, {17, 4}},                        // no picture: left as it is
      {2, 2, {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}},  // extreme values clamp, no overflow
  };
  for (const Case& c : cases) {
    const TPoint at = PlacePicture(c.width, c.height, 800, 600).ToPicture(c.window);
    EXPECT_EQ(at, c.picture) << c.width << "x" << c.height << " at " << c.window.X << ","
                             << c.window.Y;
  }
}

// Over another monitor's cover the pointer is measured from the picture's window, wherever that
// window sits on the screen, and lies beyond the picture's edges.
TEST(PicturePlacement, PointerOverAnotherMonitorMapsFromThePicturesWindow) {
  struct Case {
    std::string what;
    int width, height;
    TPoint origin, screen, picture;
  };
  const Case cases[] = {
      // 1920 x 1080: the picture 1440 x 1080 from column 240, 5 picture pixels to 9.
      {"a monitor on the right", 1920, 1080, {0, 0}, {2020, 540}, {988, 300}},
      {"a monitor on the left, at negative coordinates (Windows)",
       1920,
       1080,
       {0, 0},
       {-1000, 100},
       {-689, 55}},
      {"a monitor on the left, the picture's window beside it (X)",
       1920,
       1080,
       {1280, 0},
       {0, 1079},
       {-845, 599}},
      {"the exact mode right of a wider monitor", 800, 600, {1920, 0}, {1919, 300}, {-1, 300}},
      {"its far corner", 800, 600, {1920, 0}, {0, 0}, {-1920, 0}},
      // 1280 x 1024: the picture 1280 x 960 from row 32, 5 picture pixels to 8.
      {"a monitor below", 1280, 1024, {0, 0}, {640, 1524}, {400, 932}},
      {"a monitor above", 1280, 1024, {0, 1080}, {640, 0}, {400, -695}},
      {"no picture: as measured from the window", 0, 0, {10, 1}, {17, 4}, {7, 3}},
      {"extreme values clamp, no overflow",
       2,
       2,
       {-10, 10},
       {INT_MAX, INT_MIN},
       {INT_MAX, INT_MIN}},
  };
  for (const Case& c : cases) {
    const TPicturePlacement p = PlacePicture(c.width, c.height, 800, 600);
    EXPECT_EQ(p.ScreenToPicture(c.screen, c.origin), c.picture) << c.what;
  }
}

// A point over the picture's own window maps the same whether it is given on the screen or in
// the window: moving between the picture and a cover never jumps.
TEST(PicturePlacement, ScreenAndWindowPointsAgreeOverThePicturesWindow) {
  const TPicturePlacement p = PlacePicture(1366, 768, 800, 600);
  for (const TPoint origin : {TPoint{0, 0}, TPoint{1920, 0}, TPoint{-1280, -200}}) {
    for (int y = -300; y <= 1100; y += 7) {
      for (int x = -500; x <= 1900; x += 13) {
        const TPoint screen{origin.X + x, origin.Y + y};
        ASSERT_EQ(p.ScreenToPicture(screen, origin), p.ToPicture({x, y}))
            << x << "," << y << " in a window at " << origin.X << "," << origin.Y;
      }
    }
  }
}

// Pointer moves count in the picture's pixels: a step of a few screen pixels on a scaled
// picture is a smaller step in the picture, and never a larger one than the screen's.
TEST(PicturePlacement, MappingNeverDecreasesAcrossBarsAndPicture) {
  const TPicturePlacement p = PlacePicture(1280, 1024, 800, 600);
  int previous = INT_MIN;
  for (int y = 0; y < 1024; ++y) {
    const int mapped = p.ToPicture({0, y}).Y;
    EXPECT_GE(mapped, previous) << y;
    EXPECT_LE(mapped - previous, previous == INT_MIN ? INT_MAX : 1) << y;
    previous = mapped;
  }
}

}  // namespace
}  // namespace platform
