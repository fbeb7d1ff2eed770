// What the form and its display component ask of the full-screen display.
#pragma once

#include <string>

namespace platform {

struct TDisplayRequest {
  std::string Caption;  // the window's title
  int Width = 0;        // display mode and back surface, as the form sets them (TDXDraw)
  int Height = 0;
  int BitCount = 0;
  // Which parts of the mode the fallback order holds on to (TakeScreen, screen_placement.h): a
  // fixed size and depth are tried exactly first; without a fixed size the desktop is kept as
  // it is.
  bool FixedSize = true;
  bool FixedBitCount = true;
};

}  // namespace platform
