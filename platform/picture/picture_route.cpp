#include "platform/picture/picture_route.h"

namespace platform::picture {

// Converting is the processor's in any case, as the server has no fast path that both converts
// and scales.
bool AsksServerToScale(const TImageFacts& facts) {
  const bool serverPreferred =
      facts.Scaling == TScaling::Server ||
      (facts.Scaling == TScaling::Chosen && (!facts.SharedMemory || facts.ServerHasGpu));
  return serverPreferred && !facts.OneToOne;
}

TPictureRoute RoutePicture(const TImageFacts& facts, bool serverScales,
                           const TPixelFormat& format) {
  // With the server scaling, the image is the picture, only converted.
  const bool imageOneToOne = serverScales || facts.OneToOne;
  // The frame is composed straight into an image of the picture's size in 5-6-5 or x8r8g8b8.
  const bool converted = !(format.Is565() || format.IsXrgb()) || !imageOneToOne;
  // Through the socket every frame would carry the whole image anyway. At the picture's own size
  // finding what changed costs about what it spares: writing the image is the cost, and the
  // changed pieces are still most of its memory.
  const bool tracksDamage = converted && !serverScales && facts.SharedMemory && !imageOneToOne;
  return {.Converted = converted, .TracksDamage = tracksDamage};
}

}  // namespace platform::picture
