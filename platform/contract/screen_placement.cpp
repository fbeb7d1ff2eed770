#include "platform/contract/screen_placement.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

// Rounds towards minus infinity, so that the mapping stays monotonic left of and above the
// picture too.
long long FloorDivide(long long numerator, long long denominator) {
  const long long quotient = numerator / denominator;
  return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1
                                                                                : quotient;
}

int ClampToInt(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// A pixel coordinate of the window to the picture's, clamped to int for windows of a few pixels.
int ScaleOffset(long long coordinate, long long origin, int pictureSize, int shownSize) {
  return ClampToInt(FloorDivide((coordinate - origin) * pictureSize, shownSize));
}

}  // namespace

TScreenMode TakeScreen(TModeSwitcher& switcher, const TDisplayRequest& request) {
  const int width = request.Width;
  const int height = request.Height;
  const int bitCount = request.BitCount;
  if (!request.FixedSize) return TScreenMode::Desktop;
  if (request.FixedBitCount && switcher.TrySwitch(width, height, bitCount)) {
    return TScreenMode::Exact;
  }
  const int current = switcher.CurrentBitCount();
  const bool refusedAlready = request.FixedBitCount && current == bitCount;
  if (current > 0 && !refusedAlready && switcher.TrySwitch(width, height, current)) {
    return current == bitCount ? TScreenMode::Exact : TScreenMode::CurrentDepth;
  }
  return TScreenMode::Desktop;
}

TPicturePlacement PlacePicture(int windowWidth, int windowHeight, int pictureWidth,
                               int pictureHeight) {
  TPicturePlacement placement;
  placement.PictureWidth = pictureWidth;
  placement.PictureHeight = pictureHeight;
  if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
    return placement;
  }
  long long width = windowWidth;
  long long height = width * pictureHeight / pictureWidth;
  if (height > windowHeight) {
    height = windowHeight;
    width = height * pictureWidth / pictureHeight;
  }
  const int left = static_cast<int>((windowWidth - width) / 2);
  const int top = static_cast<int>((windowHeight - height) / 2);
  const TRect picture{left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
  placement.Picture = picture;
  // Above and below across the whole width; left and right between them.
  const TRect bars[] = {
      {0, 0, windowWidth, picture.Top},
      {0, picture.Bottom, windowWidth, windowHeight},
      {0, picture.Top, picture.Left, picture.Bottom},
      {picture.Right, picture.Top, windowWidth, picture.Bottom},
  };
  for (const TRect& bar : bars) {
    if (bar.Width() > 0 && bar.Height() > 0) placement.Bars[placement.BarCount++] = bar;
  }
  return placement;
}

TPoint TPicturePlacement::ToPicture(TPoint window) const {
  return ScreenToPicture(window, {0, 0});
}

TPoint TPicturePlacement::ScreenToPicture(TPoint screen, TPoint windowOrigin) const {
  // In long long: a screen point far from the window's corner need not fit in an int.
  const long long x = static_cast<long long>(screen.X) - windowOrigin.X;
  const long long y = static_cast<long long>(screen.Y) - windowOrigin.Y;
  if (Picture.Width() <= 0 || Picture.Height() <= 0) return {ClampToInt(x), ClampToInt(y)};
  return {ScaleOffset(x, Picture.Left, PictureWidth, Picture.Width()),
          ScaleOffset(y, Picture.Top, PictureHeight, Picture.Height())};
}

}  // namespace platform
