/*
 * Switches the primary monitor through a TX11RandrScreen and undoes the switch on destruction.
 * Switch keeps a reading of the screen from before and one from after; the destructor hands both,
 * with a fresh one, to RestorationOf and restores what it returns.
 */
#include "platform/x11/x11_primary_mode.h"

namespace platform::x11 {
namespace {

TRect AreaOf(const TCrtcSetting& crtc) {
  return {crtc.X, crtc.Y, crtc.X + static_cast<int>(crtc.Width),
          crtc.Y + static_cast<int>(crtc.Height)};
}

}  // namespace

TX11PrimaryMode::TX11PrimaryMode(TX11Window window)
    : screen_(TX11RandrScreen::On(window.Connection)) {}

TX11PrimaryMode::~TX11PrimaryMode() {
  if (!screen_ || !former_) return;
  const std::optional<TScreenSetting> now = screen_->Read();
  if (now) {
    screen_->Restore(RestorationOf(*former_, taken_, *now, static_cast<unsigned>(width_),
                                   static_cast<unsigned>(height_)));
  }
}

bool TX11PrimaryMode::Switch(int width, int height) {
  if (!screen_) return false;
  // Read once only, so after a second Switch the way back still leads to the mode before the
  // first.
  if (!former_) former_ = screen_->Read();
  if (!former_) return false;
  width_ = width;
  height_ = height;
  const bool switched = screen_->SwitchPrimary(width, height);
  const std::optional<TCrtcSetting> primary = screen_->Primary();
  const bool shows = primary && primary->Width == static_cast<unsigned>(width) &&
                     primary->Height == static_cast<unsigned>(height);
  // While this is unset, RestorationOf judges by width_ and height_ instead, which is why both are
  // stored before the request.
  if (shows) taken_ = screen_->Read();
  return switched && shows;
}

std::optional<TRect> TX11PrimaryMode::PrimaryArea() {
  if (!screen_) return std::nullopt;
  const std::optional<TCrtcSetting> primary = screen_->Primary();
  if (!primary) return std::nullopt;
  return AreaOf(*primary);
}

std::vector<TRect> TX11PrimaryMode::OtherAreas() {
  std::vector<TRect> areas;
  if (!screen_) return areas;
  for (const TCrtcSetting& crtc : screen_->OthersThanPrimary()) areas.push_back(AreaOf(crtc));
  return areas;
}

}  // namespace platform::x11
