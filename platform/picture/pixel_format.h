// A window's true-colour pixel format, known by its channels' masks (as an X image gives them),
// and what the saver's 5-6-5 picture can do with it.
#pragma once

namespace platform::picture {

// In the host's byte order.
struct TPixelFormat {
  unsigned long RedMask = 0;
  unsigned long GreenMask = 0;
  unsigned long BlueMask = 0;
  int BitsPerPixel = 0;

  // Whether the picture can be drawn in it: a mask for each channel, 16 or 32 bits a pixel.
  bool Drawable() const;
  // Whether it is the picture's own format, so that the picture goes to it as it is.
  bool Is565() const;
  // Whether it is x8r8g8b8, into which a frame can be composed as it is into 5-6-5.
  bool IsXrgb() const;
};

}  // namespace platform::picture
