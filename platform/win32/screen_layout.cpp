/*
 * Chooses the screen mode by trying the switcher's options in order, then does stateless integer
 * geometry; ClientToPicture undoes the scaling of a rectangle from PictureRect.
 */
#include "platform/win32/screen_layout.h"

namespace platform::win32 {

TScreenMode TakeScreen(TModeSwitcher& switcher, int width, int height, int bitCount) {
  if (switcher.TrySwitch(width, height, bitCount)) return TScreenMode::Exact;
  // Zero means the current depth could not be read, which leaves only the desktop.
  const int current = switcher.CurrentBitCount();
  // Where the screen already has the depth asked for, the second try would only repeat the
  // first.
  if (current > 0 && current != bitCount && switcher.TrySwitch(width, height, current)) {
    return TScreenMode::CurrentDepth;
  }
  return TScreenMode::Desktop;
}

TRect PictureRect(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight) {
  if (clientWidth <= 0 || clientHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
    return {0, 0, 0, 0};
  }
  int width = clientWidth;
  // Full width first, multiplied in 64 bits against overflow: 800 x 600 in 1920 x 1080 gives
  // height 1440, too tall, so it becomes 1440 x 1080 with left 240.
  int height = static_cast<int>(static_cast<long long>(clientWidth) * pictureHeight / pictureWidth);
  if (height > clientHeight) {
    height = clientHeight;
    width = static_cast<int>(static_cast<long long>(clientHeight) * pictureWidth / pictureHeight);
  }
  const int left = (clientWidth - width) / 2;
  const int top = (clientHeight - height) / 2;
  return {left, top, left + width, top + height};
}

void ClientToPicture(const TRect& picture, int pictureWidth, int pictureHeight, int& x, int& y) {
  // An empty picture would divide by zero, so x and y stay unchanged.
  if (picture.Width() <= 0 || picture.Height() <= 0) return;
  x = static_cast<int>(static_cast<long long>(x - picture.Left) * pictureWidth / picture.Width());
  y = static_cast<int>(static_cast<long long>(y - picture.Top) * pictureHeight / picture.Height());
}

}  // namespace platform::win32
