// The Windows full-screen display: a borderless top-most popup over the whole screen in the
// mode that the fallback order could get, a 16-bit 5-6-5 DIB section as the back surface (so
// that GDI draws the text straight onto it), and a flip that blits the surface to the window,
// scaled by pixel repetition with black bars when the screen is not 800 x 600.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/backend.h"
#include "platform/display_device.h"
#include "platform/screen_placement.h"
#include "platform/win32/display_settings.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

class Win32Backend;

class Win32Display : public TDisplayDevice {
 public:
  // Takes the screen. Raises EPlatformError when no window or back surface can be had; the
  // screen's mode is then already given back.
  Win32Display(Win32Backend& owner, const TDisplayRequest& request);
  // Gives the screen back in the mode it had and closes the window.
  ~Win32Display() override;
  Win32Display(const Win32Display&) = delete;
  Win32Display& operator=(const Win32Display&) = delete;

  TSurfaceMemory BackSurface() override;
  TRect TextOut(int x, int y, std::string_view text, const TFont& font, TColor brushColor) override;
  void ReleaseCanvas() override;
  void Flip() override;

  TScreenMode Mode() const { return mode_; }
  HWND Window() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateSurface();
  void CreateMainWindow(const TDisplayRequest& request);
  void Release();
  // Blits the back surface to the window, with black bars around a scaled picture.
  void Present(HDC target);
  TPicturePlacement Placement() const;
  void CharTyped(wchar_t unit);
  HFONT FontFor(const TFont& font);

  Win32Backend& owner_;
  int width_;
  int height_;
  DisplaySettings settings_;
  TScreenMode mode_ = TScreenMode::Desktop;
  HWND window_ = nullptr;
  bool classRegistered_ = false;
  HDC surfaceDc_ = nullptr;
  HBITMAP surfaceBitmap_ = nullptr;
  HGDIOBJ initialBitmap_ = nullptr;
  HGDIOBJ initialFont_ = nullptr;
  std::uint16_t* bits_ = nullptr;
  int pitch_ = 0;  // pixels
  HFONT font_ = nullptr;
  int fontSize_ = 0;
  std::uint8_t fontStyle_ = 0;
  LOGFONTW defaultFace_{};
  int dotsPerInch_ = 96;
  wchar_t highSurrogate_ = 0;
};

}  // namespace platform::win32
