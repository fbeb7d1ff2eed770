#include "platform/win32/win32_display.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/win32/resource_ids.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_backend.h"

namespace platform::win32 {
namespace {

constexpr const wchar_t* kWindowClass = L"QuorvaneScreensaverWindow";

std::string LastErrorText(const char* what) {
  return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

Win32Display::Win32Display(Win32Backend& owner, const TDisplayRequest& request)
    : owner_(owner), width_(request.Width), height_(request.Height) {
  try {
    CreateSurface();
    mode_ = TakeScreen(settings_, request);
    CreateMainWindow(request);
  } catch (...) {
    Release();
    throw;
  }
}

Win32Display::~Win32Display() {
  Release();
}

void Win32Display::CreateSurface() {
  struct {
    BITMAPINFOHEADER header;
    DWORD masks[3];
  } info{};
  info.header.biSize = sizeof(info.header);
  info.header.biWidth = width_;
  info.header.biHeight = -height_;  // top-down, as the surface's rows are numbered
  info.header.biPlanes = 1;
  info.header.biBitCount = 16;
  info.header.biCompression = BI_BITFIELDS;
  info.masks[0] = 0xF800;
  info.masks[1] = 0x07E0;
  info.masks[2] = 0x001F;

  HDC screen = GetDC(nullptr);
  if (!screen) throw EPlatformError(LastErrorText("GetDC"));
  dotsPerInch_ = GetDeviceCaps(screen, LOGPIXELSY);
  surfaceDc_ = CreateCompatibleDC(screen);
  void* bits = nullptr;
  surfaceBitmap_ = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!surfaceDc_ || !surfaceBitmap_ || !bits) {
    throw EPlatformError(LastErrorText("CreateDIBSection"));
  }
  bits_ = static_cast<std::uint16_t*>(bits);
  pitch_ = ((width_ * 2 + 3) / 4 * 4) / 2;  // DIB rows are padded to whole DWORDs
  std::memset(bits_, 0, static_cast<std::size_t>(pitch_) * 2 * height_);
  initialBitmap_ = SelectObject(surfaceDc_, surfaceBitmap_);

  // The canvas's default face is the system's GUI font; only size and style are set per frame.
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(defaultFace_), &defaultFace_) == 0) {
    std::wcscpy(defaultFace_.lfFaceName, L"MS Shell Dlg");
  }
}

void Win32Display::CreateMainWindow(const TDisplayRequest& request) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &Win32Display::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconId));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&windowClass)) throw EPlatformError(LastErrorText("RegisterClassEx"));
  classRegistered_ = true;

  // The whole primary screen, in whatever mode it is now.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  window_ = CreateWindowExW(WS_EX_TOPMOST, kWindowClass, Widen(request.Caption).c_str(), WS_POPUP,
                            0, 0, screenWidth, screenHeight, nullptr, nullptr, instance, this);
  if (!window_) throw EPlatformError(LastErrorText("CreateWindowEx"));
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(window_);
  UpdateWindow(window_);
}

void Win32Display::Release() {
  // No more events from a window that is going away.
  if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  // The mode first: taking the window down may wait on the window manager (under Wine without
  // one, two seconds), and the screen should not wait with it.
  settings_.Restore();
  if (window_) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  if (classRegistered_) {
    UnregisterClassW(kWindowClass, GetModuleHandleW(nullptr));
    classRegistered_ = false;
  }
  if (surfaceDc_) {
    if (initialFont_) SelectObject(surfaceDc_, initialFont_);
    if (initialBitmap_) SelectObject(surfaceDc_, initialBitmap_);
    DeleteDC(surfaceDc_);
    surfaceDc_ = nullptr;
  }
  if (font_) {
    DeleteObject(font_);
    font_ = nullptr;
  }
  if (surfaceBitmap_) {
    DeleteObject(surfaceBitmap_);
    surfaceBitmap_ = nullptr;
  }
  bits_ = nullptr;
}

TSurfaceMemory Win32Display::BackSurface() {
  // GDI may still be drawing on the bits; finish before the caller touches them.
  GdiFlush();
  return {bits_, pitch_, width_, height_};
}

HFONT Win32Display::FontFor(const TFont& font) {
  if (font_ && font.Size == fontSize_ && font.Style == fontStyle_) return font_;
  LOGFONTW face = defaultFace_;
  // Points at the screen's resolution; negative: the character height, not the cell's.
  face.lfHeight = -MulDiv(font.Size, dotsPerInch_, 72);
  face.lfWidth = 0;
  face.lfWeight = font.Has(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
  face.lfItalic = font.Has(TFontStyle::fsItalic) ? TRUE : FALSE;
  face.lfUnderline = font.Has(TFontStyle::fsUnderline) ? TRUE : FALSE;
  face.lfStrikeOut = font.Has(TFontStyle::fsStrikeOut) ? TRUE : FALSE;
  face.lfQuality = DEFAULT_QUALITY;
  HFONT created = CreateFontIndirectW(&face);
  if (!created) return font_;  // keep the last font rather than draw nothing
  HGDIOBJ previous = SelectObject(surfaceDc_, created);
  if (!initialFont_) initialFont_ = previous;
  if (font_) DeleteObject(font_);
  font_ = created;
  fontSize_ = font.Size;
  fontStyle_ = font.Style;
  return font_;
}

TRect Win32Display::TextOut(int x, int y, std::string_view text, const TFont& font,
                            TColor brushColor) {
  HFONT hfont = FontFor(font);
  if (!hfont) return {};
  SelectObject(surfaceDc_, hfont);
  // TColor and COLORREF share the layout 0x00BBGGRR.
  SetTextColor(surfaceDc_, static_cast<COLORREF>(font.Color));
  SetBkColor(surfaceDc_, static_cast<COLORREF>(brushColor));
  SetBkMode(surfaceDc_, OPAQUE);
  const std::wstring wide = Widen(text);
  const int length = static_cast<int>(wide.size());
  ::TextOutW(surfaceDc_, x, y, wide.c_str(), length);
  // The opaque box is the text's extent; a glyph's overhang may reach past its right end, so
  // the whole width of those rows counts as drawn on.
  SIZE extent{};
  if (!GetTextExtentPoint32W(surfaceDc_, wide.c_str(), length, &extent))
    return {0, 0, width_, height_};
  const int top = std::max(y, 0);
  const int bottom = std::min(y + static_cast<int>(extent.cy), height_);
  return top < bottom ? TRect{0, top, width_, bottom} : TRect{};
}

void Win32Display::ReleaseCanvas() {
  GdiFlush();
}

void Win32Display::Flip() {
  HDC target = GetDC(window_);
  if (!target) throw EPlatformError(LastErrorText("GetDC"));
  Present(target);
  ReleaseDC(window_, target);
}

TPicturePlacement Win32Display::Placement() const {
  RECT client{};
  GetClientRect(window_, &client);
  return PlacePicture(client.right - client.left, client.bottom - client.top, width_, height_);
}

void Win32Display::Present(HDC target) {
  const TPicturePlacement placement = Placement();
  const TRect& picture = placement.Picture;
  if (placement.OneToOne()) {
    BitBlt(target, picture.Left, picture.Top, width_, height_, surfaceDc_, 0, 0, SRCCOPY);
  } else {
    // Pixel repetition, no smoothing, like the canvas's own stretch.
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, picture.Left, picture.Top, picture.Width(), picture.Height(), surfaceDc_, 0,
               0, width_, height_, SRCCOPY);
  }
  auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int i = 0; i < placement.BarCount; ++i) {
    const TRect& bar = placement.Bars[static_cast<std::size_t>(i)];
    const RECT area{bar.Left, bar.Top, bar.Right, bar.Bottom};
    FillRect(target, &area, black);
  }
}

void Win32Display::CharTyped(wchar_t unit) {
  // A character beyond the basic plane comes as two WM_CHAR messages: join the halves.
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highSurrogate_ = unit;
    return;
  }
  char32_t key = unit;
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (highSurrogate_ == 0) return;
    key = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
          (static_cast<char32_t>(unit) - 0xDC00);
  }
  highSurrogate_ = 0;
  owner_.Post({TEvent::Kind::KeyPress, key});
}

LRESULT CALLBACK Win32Display::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Win32Display*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<Win32Display*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT Win32Display::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      CharTyped(static_cast<wchar_t>(wParam));
      return 0;
    case WM_MOUSEMOVE: {
      const TPoint at = Placement().ToPicture(
          {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      owner_.Post({TEvent::Kind::MouseMove, 0, at.X, at.Y});
      return 0;
    }
    case WM_ACTIVATEAPP:
      owner_.Post({wParam ? TEvent::Kind::Activate : TEvent::Kind::Deactivate});
      return 0;
    case WM_CLOSE:
      // The loop ends and the display closes the window; nothing is destroyed from in here.
      owner_.Post({TEvent::Kind::Close});
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // a saver never holds up a log-off or shut-down
    case WM_ENDSESSION:
      // Once this returns Windows may end the process at any moment, before the loop comes round
      // again: give the mode back here, and let the loop close the rest as usual.
      if (wParam) {
        settings_.Restore();
        owner_.Post({TEvent::Kind::Close});
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC target = BeginPaint(window_, &paint)) {
        Present(target);
        EndPaint(window_, &paint);
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      // Alt would enter the menu loop, which stops the frames until it ends; and another
      // screensaver must not start over this one.
      if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace platform::win32
