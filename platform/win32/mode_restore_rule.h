// Whether the exit gives a display device its mode back: only the saver's own switch, and only
// while the device still shows it. Kept apart from the system's calls so that it can be tested
// with a table.
#pragma once

#include <optional>

namespace platform::win32 {

struct TDeviceMode {
  int Width = 0;
  int Height = 0;
  int BitCount = 0;
  bool operator==(const TDeviceMode&) const = default;
};

// The switched device as the system shows it now.
struct TDeviceNow {
  // The mode the driver reports as current.
  TDeviceMode Reported;
  // The size of the device's monitor on the desktop. A driver's report may lag a change made by
  // another program (Wine's does, for a change made outside its own calls); the monitor's area
  // follows it.
  int MonitorWidth = 0;
  int MonitorHeight = 0;
};

enum class TRestoreChoice {
  Restore,          // the device shows the saver's mode: give the user's back
  NothingSwitched,  // the saver switched no mode
  DeviceGone,       // the device left the desktop: there is nothing to give back to
  ChangedByOthers,  // another program set a mode meanwhile: it stays
};

// `set` is the mode the saver switched the device to (none: no switch); `now` the device as it is
// (none: it is gone, or no longer part of the desktop).
TRestoreChoice ChooseRestore(const std::optional<TDeviceMode>& set,
                             const std::optional<TDeviceNow>& now);

}  // namespace platform::win32
