// The screen's display mode through ChangeDisplaySettings: the mode switcher that the fallback
// order drives, and the way back to the mode the user had.
#pragma once

#include "platform/contract/screen_placement.h"

namespace platform::win32 {

// Owns the switch: the mode the user had comes back, at the latest, when this ends.
class TDisplaySettings : public TModeSwitcher {
 public:
  TDisplaySettings() = default;
  ~TDisplaySettings() override { Restore(); }
  TDisplaySettings(const TDisplaySettings&) = delete;
  TDisplaySettings& operator=(const TDisplaySettings&) = delete;

  int CurrentBitCount() override;
  bool TrySwitch(int width, int height, int bitCount) override;
  // Puts back the mode from the registry, that is the one the user had before any switch.
  void Restore();

 private:
  bool switched_ = false;
};

}  // namespace platform::win32
