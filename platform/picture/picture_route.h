// Who scales the saver's picture on its way to a window, and how a frame reaches the image that is
// sent: decided afresh each time a framebuffer makes its image. Why each way: docs/backends.md.
#pragma once

#include "platform/picture/pixel_format.h"

namespace platform::picture {

// Which side may scale the picture.
enum class TScaling {
  Chosen,     // the server where frames go through the socket or it draws with a graphics
              // processor, else the processor
  Server,     // the server wherever it scales exactly (to check it), else the processor
  Processor,  // the processor always
};

// What the framebuffer knows when it makes its image.
struct TImageFacts {
  TScaling Scaling = TScaling::Chosen;
  bool SharedMemory = false;  // frames go through shared memory, not the socket
  bool ServerHasGpu = false;  // the server draws with a graphics processor
  bool OneToOne = false;      // the placement shows the picture at its own size
};

// Whether to ask the server to scale; it may still find that it cannot do so exactly.
bool AsksServerToScale(const TImageFacts& facts);

// How a frame reaches the image.
struct TPictureRoute {
  // Composed in a 5-6-5 picture of its own, then converted (and scaled) into the image by the
  // processor; otherwise composed straight into the image.
  bool Converted = false;
  // Only the tiles that changed since the last frame are converted and sent.
  bool TracksDamage = false;
};

// For an image in `format`, once the server has taken the scaling (`serverScales`) or not.
TPictureRoute RoutePicture(const TImageFacts& facts, bool serverScales, const TPixelFormat& format);

}  // namespace platform::picture
