// Who scales the picture and how a frame reaches the image, for each kind of window and server:
// the server is asked only where the picture is scaled and the choice favours it, and only the
// processor's scaling into shared memory tracks what changed.
#include "platform/picture/picture_route.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::picture {
namespace {

constexpr TPixelFormat kXrgb{0xFF0000, 0x00FF00, 0x0000FF, 32};
constexpr TPixelFormat k565{0xF800, 0x07E0, 0x001F, 16};
// As many bits per pixel as k565 but one bit less of green, so the cases using it show that the
// masks count and not the depth alone.
constexpr TPixelFormat k555{0x7C00, 0x03E0, 0x001F, 16};

constexpr TPictureRoute kStraight{.Converted = false, .TracksDamage = false};
constexpr TPictureRoute kConverted{.Converted = true, .TracksDamage = false};
constexpr TPictureRoute kChangedOnly{.Converted = true, .TracksDamage = true};

TEST(PictureRoute, TheServerIsAskedOnlyToScaleAndWhereTheChoiceFavoursIt) {
  struct TCase {
    std::string name;
    TImageFacts facts;
    bool asks;
  };
  // After the scaling choice the flags are shared memory, a GPU server, and one to one. Under
  // Chosen, a socket or a GPU is reason enough to ask, while one to one rules asking out, even
  // where the server is forced.
  const TCase cases[] = {
      {"shared memory, processor server", {TScaling::Chosen, true, false, false}, false},
      {"shared memory, GPU server", {TScaling::Chosen, true, true, false}, true},
      {"socket", {TScaling::Chosen, false, false, false}, true},
      {"socket, one to one", {TScaling::Chosen, false, false, true}, false},
      {"GPU server, one to one", {TScaling::Chosen, true, true, true}, false},
      {"server forced", {TScaling::Server, true, false, false}, true},
      {"server forced, one to one", {TScaling::Server, true, false, true}, false},
      {"processor forced, socket and GPU", {TScaling::Processor, false, true, false}, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(AsksServerToScale(c.facts), c.asks) << c.name;
  }
}

TEST(PictureRoute, OnlyTheProcessorsScalingIntoSharedMemoryTracksWhatChanged) {
  struct TCase {
    std::string name;
    TImageFacts facts;
    // Given apart from the facts, so a case can pair a server that scales with facts for which
    // AsksServerToScale says no, as "server scales 5-6-5" does with scaledShared.
    bool serverScales;
    TPixelFormat format;
    TPictureRoute route;
  };
  const TImageFacts scaledShared{TScaling::Chosen, true, false, false};
  const TImageFacts scaledSocket{TScaling::Chosen, false, false, false};
  const TImageFacts oneToOneShared{TScaling::Chosen, true, false, true};
  // The format matters only where the processor does not scale: k565 is converted when the
  // processor scales it, yet goes straight when shown one to one or scaled by the server.
  const TCase cases[] = {
      {"processor scales x8r8g8b8 into shared memory", scaledShared, false, kXrgb, kChangedOnly},
      {"processor scales 5-6-5 into shared memory", scaledShared, false, k565, kChangedOnly},
      {"processor scales through the socket", scaledSocket, false, kXrgb, kConverted},
      {"server scales x8r8g8b8", scaledSocket, true, kXrgb, kStraight},
      {"server scales 5-6-5", scaledShared, true, k565, kStraight},
      {"server scales another format", scaledSocket, true, k555, kConverted},
      {"one to one in x8r8g8b8", oneToOneShared, false, kXrgb, kStraight},
      {"one to one in 5-6-5", oneToOneShared, false, k565, kStraight},
      {"one to one in another format", oneToOneShared, false, k555, kConverted},
  };
  for (const TCase& c : cases) {
    const TPictureRoute route = RoutePicture(c.facts, c.serverScales, c.format);
    // The two halves are compared separately, so that a failure tells which of them is wrong.
    EXPECT_EQ(route.Converted, c.route.Converted) << c.name;
    EXPECT_EQ(route.TracksDamage, c.route.TracksDamage) << c.name;
  }
}

}  // namespace
}  // namespace platform::picture
