// Owners of what Win32 and GDI hand out: each gives back one thing when it ends, so that a
// failure at any step of start-up gives back all that the steps before it took.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/win32/windows_api.h"

namespace platform::win32 {

struct TDcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
// A memory device context (CreateCompatibleDC).
using TMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, TDcDeleter>;

struct TGdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
// A bitmap, font or brush of one's own; it must no longer be selected into a DC when it ends.
template <class Handle>
using TGdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, TGdiObjectDeleter>;

struct TWindowDestroyer {
  void operator()(HWND window) const { DestroyWindow(window); }
};
using TWindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, TWindowDestroyer>;

// A device context taken with GetDC, released with ReleaseDC.
class TWindowDc {
 public:
  TWindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
  ~TWindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  TWindowDc(const TWindowDc&) = delete;
  TWindowDc& operator=(const TWindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Objects selected into a DC, the DC's own object (the one before the first selection) put back
// when this ends, so that the objects and the DC can then be deleted. Declare it after them.
class TSelection {
 public:
  TSelection() = default;
  ~TSelection() {
    if (dc_) SelectObject(dc_, original_);
  }
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

  // False when GDI refused the object.
  bool Select(HDC dc, HGDIOBJ object) {
    HGDIOBJ previous = SelectObject(dc, object);
    if (previous == nullptr || previous == HGDI_ERROR) return false;
    if (!dc_) {
      dc_ = dc;
      original_ = previous;
    }
    return true;
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ original_ = nullptr;
};

// A window class of this module, registered for as long as this lives.
class TWindowClass {
 public:
  TWindowClass() = default;
  ~TWindowClass() {
    if (registered_) UnregisterClassW(name_, instance_);
  }
  TWindowClass(const TWindowClass&) = delete;
  TWindowClass& operator=(const TWindowClass&) = delete;

  // False when Windows refused it (GetLastError says why).
  bool Register(const WNDCLASSEXW& windowClass) {
    registered_ = RegisterClassExW(&windowClass) != 0;
    if (registered_) {
      name_ = windowClass.lpszClassName;
      instance_ = windowClass.hInstance;
    }
    return registered_;
  }

 private:
  bool registered_ = false;
  const wchar_t* name_ = nullptr;
  HINSTANCE instance_ = nullptr;
};

// A window's registration for a power setting's changes (WM_POWERBROADCAST), cancelled when this
// ends.
struct TPowerNotificationDeleter {
  void operator()(HPOWERNOTIFY notification) const {
    UnregisterPowerSettingNotification(notification);
  }
};
using TPowerNotification =
    std::unique_ptr<std::remove_pointer_t<HPOWERNOTIFY>, TPowerNotificationDeleter>;

// The window's messages reach its object while this lives; the link is cut first when the object
// goes, so that nothing reaches an object half taken down.
class TWindowLink {
 public:
  TWindowLink() = default;
  ~TWindowLink() {
    if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  }
  TWindowLink(const TWindowLink&) = delete;
  TWindowLink& operator=(const TWindowLink&) = delete;
  void Watch(HWND window) { window_ = window; }

 private:
  HWND window_ = nullptr;
};

}  // namespace platform::win32
