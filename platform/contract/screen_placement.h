// Where the 800 x 600 picture goes on a screen or window of any size, and how the screen is taken:
// portable logic shared by every backend (and by anything else that draws the picture into a
// window it was handed), kept apart from system calls so that it can be tested with tables.
#pragma once

#include <array>

#include "platform/framework/backend/display_request.h"
#include "platform/framework/graphics.h"

namespace platform {

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

// How the screen was taken, in the order the modes are tried.
enum class TScreenMode {
  Exact,         // the mode asked for: size and depth
  CurrentDepth,  // the size asked for at the depth the screen already has
  Desktop,       // the desktop as it is, the picture scaled to fit
};

// The display as the fallback order sees it.
class TModeSwitcher {
 public:
  virtual ~TModeSwitcher() = default;
  // The screen's depth now; 0 when unknown.
  virtual int CurrentBitCount() = 0;
  // Switches the screen to width x height x bitCount; true only when the screen then really is
  // in that mode (a switch that lands elsewhere is undone and counts as refused).
  virtual bool TrySwitch(int width, int height, int bitCount) = 0;
};

// With a fixed size and depth: the exact mode, else the same size at the current depth (not tried
// again when that is the depth already refused), else the desktop as it is. A depth that is not
// fixed starts at the current depth; a size that is not fixed keeps the desktop as it is.
TScreenMode TakeScreen(TModeSwitcher& switcher, const TDisplayRequest& request);

// The picture inside a window: the largest rectangle of the picture's shape, centred (the whole
// window when the sizes match), and the black bars that fill the rest.
struct TPicturePlacement {
  int PictureWidth = 0;  // the picture's own size, in its own pixels
  int PictureHeight = 0;
  TRect Picture;  // in window coordinates; empty for an empty window
  std::array<TRect, 4> Bars{};
  int BarCount = 0;  // the first BarCount entries of Bars, none of them empty

  // The picture's pixels shown one for one, with no scaling and no bars.
  bool OneToOne() const {
    return Picture.Width() == PictureWidth && Picture.Height() == PictureHeight && BarCount == 0;
  }
  // A point of the window in the picture's own pixels. Over a bar it lies beyond the picture's
  // edges, so that pointer moves there still count; the mapping never decreases.
  TPoint ToPicture(TPoint window) const;
  // A point on the screen, where the picture's window has its top-left corner at `windowOrigin`,
  // in the picture's own pixels, as ToPicture maps the window's. For a pointer over another
  // monitor's cover: measured from the picture's window, a move from one monitor to the other
  // counts its true length.
  TPoint ScreenToPicture(TPoint screen, TPoint windowOrigin) const;
  bool operator==(const TPicturePlacement&) const = default;
};

TPicturePlacement PlacePicture(int windowWidth, int windowHeight, int pictureWidth,
                               int pictureHeight);

}  // namespace platform
