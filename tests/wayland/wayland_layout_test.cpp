// Which output shows the picture, the buffers' size at each scale, and pointers in the picture's
// pixels from any output.
#include "platform/wayland/wayland_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::wayland {
namespace {

TEST(WaylandLayout, ThePictureGoesOnTheOutputAtTheOriginElseTheFirst) {
  struct TCase {
    const char* What;
    std::vector<TOutputArea> Outputs;
    std::optional<std::size_t> Picture;
  };
  const TCase cases[] = {
      {"no output", {}, std::nullopt},
      {"one", {{0, 0, 1920, 1080}}, 0},
      {"the second at the origin", {{1920, 0, 1920, 1080}, {0, 0, 1920, 1080}}, 1},
      {"none at the origin", {{100, 0, 800, 600}, {-1920, 0, 1920, 1080}}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(PictureOutput(c.Outputs), c.Picture);
  }
}

TEST(WaylandLayout, BuffersHaveTheOutputsOwnPixelsAtEveryScale) {
  struct TCase {
    int Width, Height, OutputScale, Preferred120;
    TBufferGeometry Geometry;
  };
  const TCase cases[] = {
      {1920, 1080, 1, 0, {1920, 1080, 1, false}},   {960, 540, 2, 0, {1920, 1080, 2, false}},
      {1920, 1080, 0, 0, {1920, 1080, 1, false}},    // no scale reported
      {1920, 1080, 1, 240, {3840, 2160, 2, false}},  // a whole preferred scale
      {1280, 720, 2, 180, {1920, 1080, 1, true}},    // 1.5: the viewport maps it back
      {1365, 768, 1, 150, {1706, 960, 1, true}},     // 1.25, rounded half away from zero
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Width << "x" << c.Height << " scale " << c.OutputScale
                                      << " preferred " << c.Preferred120);
    EXPECT_EQ(BufferGeometryFor(c.Width, c.Height, c.OutputScale, c.Preferred120), c.Geometry);
  }
}

TEST(WaylandLayout, PointersAreMappedIntoThePictureFromEveryOutput) {
  // The picture on a 960 x 540 output at scale 2, letterboxed in its 1920 x 1080 buffer
  // (1440 x 1080 at x 240); a 1920 x 1080 output at scale 1 to its right.
  const TOutputArea picture{0, 0, 960, 540};
  const TOutputArea right{960, 0, 1920, 1080};
  const TBufferGeometry geometry = BufferGeometryFor(960, 540, 2, 0);
  const TPicturePlacement placement = PlacePicture(1920, 1080, 800, 600);
  const auto at = [&](double x, double y, const TOutputArea& on) {
    return PointerToPicture(x, y, on, picture, geometry, placement);
  };
  EXPECT_EQ(at(120, 0, picture), (TPoint{0, 0}));
  EXPECT_EQ(at(480, 270, picture), (TPoint{400, 300}));
  EXPECT_EQ(at(839.5, 539.5, picture), (TPoint{799, 599}));
  // Over the bar left of the picture, and on the other output: beyond the picture's edges, the
  // step from one output to the next as long as it is.
  EXPECT_LT(at(10, 100, picture).X, 0);
  const TPoint lastOnPicture = at(959, 100, picture);
  const TPoint firstOnRight = at(0, 100, right);
  EXPECT_GT(firstOnRight.X, 800);
  EXPECT_LE(firstOnRight.X - lastOnPicture.X, 2);
  EXPECT_EQ(firstOnRight.Y, lastOnPicture.Y);
}

}  // namespace
}  // namespace platform::wayland
