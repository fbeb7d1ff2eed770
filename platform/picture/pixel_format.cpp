/*
 * Classifies a format by exact comparison of its masks and pixel size.
 */
#include "platform/picture/pixel_format.h"

namespace platform::picture {

bool TPixelFormat::Drawable() const {
  // A channel without a mask would have no bits to hold its colour.
  return RedMask != 0 && GreenMask != 0 && BlueMask != 0 &&
         (BitsPerPixel == 16 || BitsPerPixel == 32);
}

bool TPixelFormat::Is565() const {
  return BitsPerPixel == 16 && RedMask == 0xF800 && GreenMask == 0x07E0 && BlueMask == 0x001F;
}

bool TPixelFormat::IsXrgb() const {
  return BitsPerPixel == 32 && RedMask == 0xFF0000 && GreenMask == 0x00FF00 && BlueMask == 0x0000FF;
}

}  // namespace platform::picture
