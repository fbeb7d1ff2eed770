// The decision of what giving the screen back puts back (x11_screen_setting.h): no Xlib here, so
// that it can be checked against tables of screens.
#include <algorithm>
#include <vector>

#include "platform/x11/x11_screen_setting.h"

namespace platform::x11 {
namespace {

const TCrtcSetting* CrtcOf(const std::vector<TCrtcSetting>& crtcs, unsigned long crtc) {
  const auto found = std::find_if(crtcs.begin(), crtcs.end(),
                                  [crtc](const TCrtcSetting& each) { return each.Crtc == crtc; });
  return found == crtcs.end() ? nullptr : &*found;
}

bool Connected(const TScreenSetting& setting, unsigned long output) {
  return std::find(setting.ConnectedOutputs.begin(), setting.ConnectedOutputs.end(), output) !=
         setting.ConnectedOutputs.end();
}

// A switch to width x height of `was` and nothing else: what the saver's switch leaves, before
// it could report it.
bool SwitchedTo(const TCrtcSetting& was, const TCrtcSetting& is, unsigned width, unsigned height) {
  return is != was && is.Mode != 0 && is.Width == width && is.Height == height && is.X == was.X &&
         is.Y == was.Y && is.Rotation == was.Rotation && is.Outputs == was.Outputs;
}

bool SaversToGiveBack(const TScreenSetting& former, const TCrtcSetting& was,
                      const std::optional<TScreenSetting>& taken, const TScreenSetting& now,
                      unsigned width, unsigned height) {
  const TCrtcSetting* is = CrtcOf(now.Crtcs, was.Crtc);
  if (!is) return false;  // the CRTC itself went away
  if (taken) {
    const TCrtcSetting* left = CrtcOf(taken->Crtcs, was.Crtc);
    if (!left || *left == was || *is != *left) return false;
  } else if (!SwitchedTo(was, *is, width, height)) {
    return false;
  }
  // A monitor unplugged meanwhile is left alone, whatever its CRTC still shows.
  return std::all_of(was.Outputs.begin(), was.Outputs.end(), [&](unsigned long output) {
    return !Connected(former, output) || Connected(now, output);
  });
}

int Scaled(int millimetres, int size, int sizeThen) {
  return static_cast<int>(static_cast<long>(millimetres) * size / std::max(sizeThen, 1));
}

}  // namespace

TRestoration RestorationOf(const TScreenSetting& former, const std::optional<TScreenSetting>& taken,
                           const TScreenSetting& now, unsigned width, unsigned height) {
  TRestoration restoration;
  for (const TCrtcSetting& was : former.Crtcs) {
    if (SaversToGiveBack(former, was, taken, now, width, height)) restoration.Crtcs.push_back(was);
  }
  if (restoration.Empty()) return restoration;
  // The size the saver left (or, unreported, one no larger than the former) is the saver's to
  // give back; one another program set stays.
  const bool saversSize = taken ? now.Width == taken->Width && now.Height == taken->Height
                                : now.Width <= former.Width && now.Height <= former.Height;
  const TScreenSetting& sized = saversSize ? former : now;
  int right = sized.Width;
  int bottom = sized.Height;
  for (const TCrtcSetting& crtc : now.Crtcs) {
    const TCrtcSetting* back = CrtcOf(restoration.Crtcs, crtc.Crtc);
    const TCrtcSetting& shown = back ? *back : crtc;
    if (shown.Mode == 0) continue;
    right = std::max(right, shown.X + static_cast<int>(shown.Width));
    bottom = std::max(bottom, shown.Y + static_cast<int>(shown.Height));
  }
  restoration.Width = right;
  restoration.Height = bottom;
  restoration.MillimetreWidth = Scaled(sized.MillimetreWidth, right, sized.Width);
  restoration.MillimetreHeight = Scaled(sized.MillimetreHeight, bottom, sized.Height);
  return restoration;
}

}  // namespace platform::x11
