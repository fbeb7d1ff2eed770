// How the Windows display takes the screen and where the picture sits on it. Pure logic, kept
// apart from the Win32 calls so that the fallback order and the pointer mapping can be tested
// with a scripted display.
#pragma once

#include "platform/graphics.h"

namespace platform::win32 {

// How the screen was taken, in the order the modes are tried.
enum class TScreenMode {
  Exact,         // the mode asked for: size and depth
  CurrentDepth,  // the size asked for at the depth the screen already has
  Desktop,       // the desktop as it is, the picture scaled to fit
};

// The display driver as the fallback order sees it.
class TModeSwitcher {
 public:
  virtual ~TModeSwitcher() = default;
  virtual int CurrentBitCount() = 0;
  // Switches the screen to width x height x bitCount; true only when the screen then really is
  // in that mode (a switch that lands elsewhere is undone and counts as refused).
  virtual bool TrySwitch(int width, int height, int bitCount) = 0;
};

// The exact mode, else the same size at the current depth, else the desktop as it is.
TScreenMode TakeScreen(TModeSwitcher& switcher, int width, int height, int bitCount);

// The largest rectangle of the picture's shape centred in a client area of clientWidth x
// clientHeight (the whole area when the sizes match): the rest is black bars.
TRect PictureRect(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight);

// A point of the client area in the picture's own coordinates (outside the picture it lies
// beyond the picture's edges, so moves over the bars still count).
void ClientToPicture(const TRect& picture, int pictureWidth, int pictureHeight, int& x, int& y);

}  // namespace platform::win32
