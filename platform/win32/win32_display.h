// The Windows full-screen display: a top-most popup, a 5-6-5 DIB section as the back surface, and
// the other monitors covered (docs/backends.md).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/contract/activity_gate.h"
#include "platform/contract/fault_points.h"
#include "platform/contract/screen_placement.h"
#include "platform/framework/backend/backend.h"
#include "platform/framework/backend/display_device.h"
#include "platform/win32/display_settings.h"
#include "platform/win32/win32_owners.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

class TWin32Backend;

// The steps of taking the screen that a test can make fail (see fault_points.h), in order.
enum class TWin32DisplayStep {
  GetScreenDc,      // GetDC for the screen
  CreateSurfaceDc,  // CreateCompatibleDC
  CreateSurface,    // CreateDIBSection
  SelectSurface,    // SelectObject of the surface into its DC
  SwitchMode,       // ChangeDisplaySettings, at each try: that mode is refused
  RegisterClass,    // RegisterClassExW
  CreateWindow,     // CreateWindowExW, for the picture's window
  CreateCover,      // CreateWindowExW, for a window over another monitor
  ShowWindow,       // with the window made; the calls cannot fail, the hook can only throw
};

class TWin32Display : public TDisplayDevice {
 public:
  // Takes the screen. Raises EPlatformError naming the step and the system's reason when no
  // window or back surface can be had; what the steps before took, the mode included, is then
  // already given back. (The desktop as it is can always be covered: no mode refused leaves the
  // display without one.)
  TWin32Display(TWin32Backend& owner, const TDisplayRequest& request,
                TFaultPoints<TWin32DisplayStep> faults = {});
  // Gives the screen back in the mode it had and closes the window.
  ~TWin32Display() override;
  TWin32Display(const TWin32Display&) = delete;
  TWin32Display& operator=(const TWin32Display&) = delete;

  TSurfaceMemory BackSurface() override;
  // GDI draws on `surface`, the DIB section, through the surface's own device context.
  TRect TextOut(const TSurfaceMemory& surface, int x, int y, std::string_view text,
                const TFont& font, TColor brushColor) override;
  void ReleaseCanvas() override;
  // Converts and scales nothing itself (GDI does): the kernel set is not needed.
  void Flip(simd::TKernelSet kernels) override;

  TScreenMode Mode() const { return mode_; }
  HWND Window() const { return window_.get(); }

 private:
  class TFaultySwitcher;
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void CreateSurface();
  // The picture's window over the primary monitor, then the covers over the others.
  void CreateMainWindow(const TDisplayRequest& request);
  // The monitors as the system lays them out now, in virtual-screen coordinates.
  struct TMonitorLayout {
    std::optional<RECT> Primary;  // none while no monitor is the primary
    std::vector<RECT> Others;
    bool operator==(const TMonitorLayout& other) const;
  };
  static TMonitorLayout MonitorLayout();
  // A black window over `area`, another monitor's.
  void AddCover(const RECT& area);
  // The picture's window over the primary as it is now, a cover over each other monitor, none
  // over a monitor that went. Raises EPlatformError when a new monitor cannot be covered.
  void FollowLayout();
  // FollowLayout from the window procedure, where nothing may be thrown: a failure reaches the
  // loop through the backend.
  void FollowLayoutFromMessage();
  bool IsCover(HWND window) const;
  // A pointer position in `window`'s client area, in the picture's own pixels.
  TPoint PointerInPicture(HWND window, LPARAM position) const;
  // Blits the back surface to the window, with black bars around a scaled picture.
  void Present(HWND window, HDC target);
  static TPicturePlacement Placement(HWND window, int width, int height);
  void CharTyped(wchar_t unit);
  // The console display's power state changed (GUID_CONSOLE_DISPLAY_STATE).
  void DisplayStateChanged(const POWERBROADCAST_SETTING& setting);
  // Frames run while the saver is the active application and the display can show them.
  void PostActivity(std::optional<TEvent::Kind> change);
  HFONT FontFor(const TFont& font);

  TWin32Backend& owner_;
  TFaultPoints<TWin32DisplayStep> faults_;
  int width_;
  int height_;
  // Given back in the reverse order: the window's link to this object, the power notification,
  // the mode (before the windows, whose end may wait on the window manager), the other monitors'
  // covers, the window, its class, the surface's selections, its DC, the font and the surface.
  TGdiObject<HBITMAP> surfaceBitmap_;
  TGdiObject<HFONT> font_;
  TMemoryDc surfaceDc_;
  TSelection bitmapSelection_;
  TSelection fontSelection_;
  TWindowClass windowClass_;
  TWindowHandle window_;
  // A window over another monitor: its link is cut before it is destroyed.
  struct TCover {
    RECT Area{};
    TWindowHandle Window;
    TWindowLink Link;
  };
  std::vector<std::unique_ptr<TCover>> covers_;
  TDisplaySettings settings_;
  TPowerNotification displayStateNotification_;
  TWindowLink link_;
  TMonitorLayout layout_;  // the one the windows were last placed for
  std::wstring caption_;   // the covers' too
  TScreenMode mode_ = TScreenMode::Desktop;
  std::uint16_t* bits_ = nullptr;
  int pitch_ = 0;  // pixels
  int fontSize_ = 0;
  std::uint8_t fontStyle_ = 0;
  LOGFONTW defaultFace_{};
  wchar_t highSurrogate_ = 0;
  TActivityGate activity_;  // the application active and the display on: frames run
};

}  // namespace platform::win32
