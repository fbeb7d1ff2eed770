// What the Win32 backend tests ask of the (Wine) screen they run on.
#pragma once

#include "harness/display_request.h"
#include "platform/framework/backend/backend.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

// The screen's depth as every window of this process sees it. (Under Wine the 16-bit mode on a
// deeper X screen is emulated for the process that asked for it, so only it can see it.)
inline int CurrentDepth() {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  return static_cast<int>(mode.dmBitsPerPel);
}

}  // namespace platform::win32
