#include "platform/win32/display_settings.h"

#include "platform/win32/windows_api.h"

namespace platform::win32 {
namespace {

bool CurrentMode(DEVMODEW& mode) {
  mode = DEVMODEW{};
  mode.dmSize = sizeof(mode);
  return EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) != FALSE;
}

}  // namespace

int TDisplaySettings::CurrentBitCount() {
  DEVMODEW mode;
  return CurrentMode(mode) ? static_cast<int>(mode.dmBitsPerPel) : 0;
}

bool TDisplaySettings::TrySwitch(int width, int height, int bitCount) {
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bitCount);
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  // CDS_FULLSCREEN: a temporary mode that Windows also drops should the process die.
  if (ChangeDisplaySettingsW(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return false;
  switched_ = true;
  DEVMODEW now;
  if (CurrentMode(now) && static_cast<int>(now.dmPelsWidth) == width &&
      static_cast<int>(now.dmPelsHeight) == height &&
      static_cast<int>(now.dmBitsPerPel) == bitCount) {
    return true;
  }
  // A driver that reports success but lands on another mode has refused all the same.
  Restore();
  return false;
}

void TDisplaySettings::Restore() {
  if (!switched_) return;
  ChangeDisplaySettingsW(nullptr, 0);
  switched_ = false;
}

}  // namespace platform::win32
