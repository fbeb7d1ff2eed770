// The primary display device's mode through ChangeDisplaySettingsEx: the mode switcher that the
// fallback order drives, and the way back to the mode the user had.
#pragma once

#include <optional>
#include <string>

#include "platform/contract/screen_placement.h"
#include "platform/win32/mode_restore_rule.h"

namespace platform::win32 {

// Owns the switch: the mode the user had comes back, at the latest, when this ends, where the
// device still shows the saver's mode (ChooseRestore).
class TDisplaySettings : public TModeSwitcher {
 public:
  TDisplaySettings() = default;
  ~TDisplaySettings() override { Restore(); }
  TDisplaySettings(const TDisplaySettings&) = delete;
  TDisplaySettings& operator=(const TDisplaySettings&) = delete;

  int CurrentBitCount() override;
  // Switches the device that is the primary one now; that device is the one given back.
  bool TrySwitch(int width, int height, int bitCount) override;
  // Puts back the device's mode from the registry, that is the one the user had before any
  // switch, unless the device went away or another program has set a mode on it since. Either
  // way the switch is then no longer the saver's to undo.
  void Restore();

 private:
  // The registry's mode on the switched device, whatever it shows now.
  void GiveBack();

  std::wstring device_;             // the switched device, e.g. \\.\DISPLAY1
  std::optional<TDeviceMode> set_;  // what the saver switched it to
};

}  // namespace platform::win32
