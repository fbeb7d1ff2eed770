/*
 * Switches the primary display device to a temporary mode and later puts the registry's mode back.
 * TrySwitch notes the device and mode in device_ and set_, reads the mode back, and undoes a
 * switch that landed elsewhere. Restore weighs that note against the driver's report and the
 * monitor's rectangle, and touches the device only if both still match. An empty set_ means
 * nothing is left to undo, so a repeated Restore changes nothing.
 */
#include "platform/win32/display_settings.h"

#include "platform/win32/windows_api.h"

namespace platform::win32 {
namespace {

// `device` empty: the primary.
bool CurrentMode(const wchar_t* device, DEVMODEW& mode) {
  mode = DEVMODEW{};
  mode.dmSize = sizeof(mode);
  return EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode) != FALSE;
}

TDeviceMode ModeOf(const DEVMODEW& mode) {
  return {static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight),
          static_cast<int>(mode.dmBitsPerPel)};
}

std::wstring PrimaryDevice() {
  DISPLAY_DEVICEW device{};
  device.cb = sizeof(device);
  for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &device, 0); ++i) {
    if (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) return device.DeviceName;
  }
  return {};
}

bool AttachedToDesktop(const std::wstring& name) {
  DISPLAY_DEVICEW device{};
  device.cb = sizeof(device);
  for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &device, 0); ++i) {
    if (name == device.DeviceName) return (device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP);
  }
  return false;
}

// The size of the monitor that `name` drives, if it drives one on the desktop.
std::optional<SIZE> MonitorSize(const std::wstring& name) {
  struct TSearch {
    const std::wstring& Name;
    std::optional<SIZE> Size;
  } search{name, std::nullopt};
  // Captures nothing, so that it converts to the plain callback Windows takes; the search travels
  // through the LPARAM. TRUE goes on to the next monitor, FALSE ends the enumeration.
  const auto look = [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
    auto& found = *reinterpret_cast<TSearch*>(data);
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info) || found.Name != info.szDevice) return TRUE;
    found.Size = SIZE{info.rcMonitor.right - info.rcMonitor.left,
                      info.rcMonitor.bottom - info.rcMonitor.top};
    return FALSE;
  };
  EnumDisplayMonitors(nullptr, nullptr, look, reinterpret_cast<LPARAM>(&search));
  return search.Size;
}

std::optional<TDeviceNow> DeviceNow(const std::wstring& name) {
  DEVMODEW mode;
  // A detached device, an unreadable mode or a missing monitor all give no value, which
  // ChooseRestore takes as the device being gone.
  if (!AttachedToDesktop(name) || !CurrentMode(name.c_str(), mode)) return std::nullopt;
  const std::optional<SIZE> monitor = MonitorSize(name);
  if (!monitor) return std::nullopt;
  return TDeviceNow{ModeOf(mode), static_cast<int>(monitor->cx), static_cast<int>(monitor->cy)};
}

}  // namespace

int TDisplaySettings::CurrentBitCount() {
  DEVMODEW mode;
  return CurrentMode(nullptr, mode) ? static_cast<int>(mode.dmBitsPerPel) : 0;
}

bool TDisplaySettings::TrySwitch(int width, int height, int bitCount) {
  const std::wstring device = PrimaryDevice();
  if (device.empty()) return false;
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmPelsWidth = static_cast<DWORD>(width);
  mode.dmPelsHeight = static_cast<DWORD>(height);
  mode.dmBitsPerPel = static_cast<DWORD>(bitCount);
  // Windows heeds only the members flagged here, so the refresh rate is left to the system.
  mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
  // CDS_FULLSCREEN: a temporary mode that Windows also drops should the process die.
  if (ChangeDisplaySettingsExW(device.c_str(), &mode, nullptr, CDS_FULLSCREEN, nullptr) !=
      DISP_CHANGE_SUCCESSFUL) {
    return false;
  }
  // Noted before the check below, since GiveBack needs the device's name. A refused switch returns
  // earlier and leaves any previous note as it was.
  device_ = device;
  set_ = TDeviceMode{width, height, bitCount};
  DEVMODEW now;
  if (CurrentMode(device_.c_str(), now) && ModeOf(now) == *set_) return true;
  // A driver that reports success but lands on another mode has refused all the same; what it
  // landed on is the saver's doing, and goes.
  GiveBack();
  return false;
}

void TDisplaySettings::Restore() {
  if (ChooseRestore(set_, set_ ? DeviceNow(device_) : std::nullopt) == TRestoreChoice::Restore) {
    GiveBack();
  }
  set_.reset();
}

void TDisplaySettings::GiveBack() {
  // A null mode with no flags asks for the registry's settings, which the temporary switch did not
  // overwrite.
  ChangeDisplaySettingsExW(device_.c_str(), nullptr, nullptr, 0, nullptr);
  set_.reset();
}

}  // namespace platform::win32
