// Whether the application is active, from two things a backend learns apart: its window has the
// focus, and someone can see the screen (not blanked by the system's screensaver or power
// management). The frame timer runs only while both hold; each setter returns the event to post
// when the two together change, so that a focus gained on a blanked screen starts no frames.
#pragma once

#include <optional>

#include "platform/framework/backend/backend.h"

namespace platform {

class TActivityGate {
 public:
  std::optional<TEvent::Kind> SetFocused(bool focused) { return Change(focused_, focused); }
  std::optional<TEvent::Kind> SetVisible(bool visible) { return Change(visible_, visible); }
  bool Active() const { return focused_ && visible_; }

 private:
  std::optional<TEvent::Kind> Change(bool& part, bool value) {
    const bool was = Active();
    part = value;
    if (Active() == was) return std::nullopt;
    return Active() ? TEvent::Kind::Activate : TEvent::Kind::Deactivate;
  }

  // The application starts active.
  bool focused_ = true;
  bool visible_ = true;
};

}  // namespace platform
