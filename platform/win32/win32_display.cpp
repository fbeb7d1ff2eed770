#include "platform/win32/win32_display.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/framework/errors.h"
#include "platform/win32/resource_ids.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_error.h"

namespace platform::win32 {
namespace {

constexpr const wchar_t* kWindowClass = L"QuorvaneScreensaverWindow";
// GUID_CONSOLE_DISPLAY_STATE: its data is a DWORD, 0 off, 1 on, 2 dimmed.
constexpr GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr DWORD kDisplayOff = 0;
// The picture's window's timer for the look at the monitors.
constexpr UINT_PTR kLayoutTimer = 1;
constexpr UINT kLayoutCheckMs = 250;
// The resolution at which a point of the canvas's font is sized.
constexpr int kPictureDotsPerInch = 96;

}  // namespace

// The mode switcher as the fallback order sees it, with the test's fault points in front.
class TWin32Display::TFaultySwitcher : public TModeSwitcher {
 public:
  TFaultySwitcher(TDisplaySettings& settings, const TFaultPoints<TWin32DisplayStep>& faults)
      : settings_(settings), faults_(faults) {}
  int CurrentBitCount() override { return settings_.CurrentBitCount(); }
  bool TrySwitch(int width, int height, int bitCount) override {
    return !faults_.Fails(TWin32DisplayStep::SwitchMode) &&
           settings_.TrySwitch(width, height, bitCount);
  }

 private:
  TDisplaySettings& settings_;
  const TFaultPoints<TWin32DisplayStep>& faults_;
};

TWin32Display::TWin32Display(TWin32Backend& owner, const TDisplayRequest& request,
                             TFaultPoints<TWin32DisplayStep> faults)
    : owner_(owner), faults_(std::move(faults)), width_(request.Width), height_(request.Height) {
  // Each step's result is owned as soon as it is had: a failure at any later step gives it back
  // with the members.
  CreateSurface();
  TFaultySwitcher switcher(settings_, faults_);
  mode_ = TakeScreen(switcher, request);
  CreateMainWindow(request);
}

TWin32Display::~TWin32Display() = default;

void TWin32Display::CreateSurface() {
  using Step = TWin32DisplayStep;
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

  HDC screenDc = faults_.Fails(Step::GetScreenDc) ? nullptr : GetDC(nullptr);
  if (!screenDc) ThrowLastError("cannot reach the screen", "GetDC");
  const TWindowDc screen(nullptr, screenDc);
  if (!faults_.Fails(Step::CreateSurfaceDc)) surfaceDc_.reset(CreateCompatibleDC(screen.Get()));
  if (!surfaceDc_) {
    ThrowLastError("cannot create the back surface's device context", "CreateCompatibleDC");
  }
  void* bits = nullptr;
  if (!faults_.Fails(Step::CreateSurface)) {
    surfaceBitmap_.reset(CreateDIBSection(screen.Get(), reinterpret_cast<BITMAPINFO*>(&info),
                                          DIB_RGB_COLORS, &bits, nullptr, 0));
  }
  if (!surfaceBitmap_ || !bits)
    ThrowLastError("cannot create the back surface", "CreateDIBSection");
  if (faults_.Fails(Step::SelectSurface) ||
      !bitmapSelection_.Select(surfaceDc_.get(), surfaceBitmap_.get())) {
    ThrowLastError("cannot select the back surface into its device context", "SelectObject");
  }
  bits_ = static_cast<std::uint16_t*>(bits);
  pitch_ = ((width_ * 2 + 3) / 4 * 4) / 2;  // DIB rows are padded to whole DWORDs
  std::memset(bits_, 0, static_cast<std::size_t>(pitch_) * 2 * height_);

  // The canvas's default face is the system's GUI font; only size and style are set per frame.
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(defaultFace_), &defaultFace_) == 0) {
    std::wcscpy(defaultFace_.lfFaceName, L"MS Shell Dlg");
  }
}

void TWin32Display::CreateMainWindow(const TDisplayRequest& request) {
  using Step = TWin32DisplayStep;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &TWin32Display::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconId));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  if (faults_.Fails(Step::RegisterClass) || !windowClass_.Register(windowClass)) {
    ThrowLastError("cannot register the window class", "RegisterClassExW");
  }

  // The whole primary screen, in whatever mode it is now.
  layout_ = MonitorLayout();
  const RECT primary = layout_.Primary.value_or(
      RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
  caption_ = Widen(request.Caption);
  HWND window =
      faults_.Fails(Step::CreateWindow)
          ? nullptr
          : CreateWindowExW(WS_EX_TOPMOST, kWindowClass, caption_.c_str(), WS_POPUP, primary.left,
                            primary.top, primary.right - primary.left, primary.bottom - primary.top,
                            nullptr, nullptr, instance, this);
  if (!window) ThrowLastError("cannot create the window", "CreateWindowExW");
  window_.reset(window);
  link_.Watch(window);
  // Windows sends the display's state at once, and at each change. Without it (older systems)
  // the frames simply never stop.
  displayStateNotification_.reset(
      RegisterPowerSettingNotification(window, &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE));
  faults_.Fails(Step::ShowWindow);  // cannot fail; a test's hook may throw here
  ShowWindow(window, SW_SHOW);
  // Where the other monitors are now: a system may move them to stay beside the primary in its
  // new mode.
  for (const RECT& area : layout_.Others) AddCover(area);
  // Windows tells of every change of mode or monitors (WM_DISPLAYCHANGE); Wine 8 does only for
  // changes made through its own calls, and shows one made by another X client (RandR) in the
  // monitor list alone. A look at the list a few times a second finds those too.
  SetTimer(window, kLayoutTimer, kLayoutCheckMs, nullptr);
  SetForegroundWindow(window);
  SetFocus(window);
  UpdateWindow(window);
}

bool TWin32Display::TMonitorLayout::operator==(const TMonitorLayout& other) const {
  const auto same = [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; };
  return Primary.has_value() == other.Primary.has_value() &&
         (!Primary || same(*Primary, *other.Primary)) &&
         std::equal(Others.begin(), Others.end(), other.Others.begin(), other.Others.end(), same);
}

TWin32Display::TMonitorLayout TWin32Display::MonitorLayout() {
  TMonitorLayout layout;
  const auto collect = [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
    auto& found = *reinterpret_cast<TMonitorLayout*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    if (info.dwFlags & MONITORINFOF_PRIMARY) {
      found.Primary = info.rcMonitor;
    } else {
      found.Others.push_back(info.rcMonitor);
    }
    return TRUE;
  };
  EnumDisplayMonitors(nullptr, nullptr, collect, reinterpret_cast<LPARAM>(&layout));
  return layout;
}

void TWin32Display::AddCover(const RECT& area) {
  // The same class as the picture's window: its hidden pointer, its black brush, its input.
  HWND window = faults_.Fails(TWin32DisplayStep::CreateCover)
                    ? nullptr
                    : CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kWindowClass,
                                      caption_.c_str(), WS_POPUP, area.left, area.top,
                                      area.right - area.left, area.bottom - area.top, window_.get(),
                                      nullptr, GetModuleHandleW(nullptr), this);
  if (!window) ThrowLastError("cannot cover another monitor", "CreateWindowExW");
  auto cover = std::make_unique<TCover>();
  cover->Area = area;
  cover->Window.reset(window);
  cover->Link.Watch(window);
  covers_.push_back(std::move(cover));
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
}

void TWin32Display::FollowLayout() {
  TMonitorLayout now = MonitorLayout();
  if (now == layout_) return;
  // The picture follows the primary, whatever its mode now: the flip letterboxes it in the
  // window's new size. No mode is switched back: the change is the system's or the user's.
  if (now.Primary) {
    const RECT& primary = *now.Primary;
    SetWindowPos(window_.get(), HWND_TOPMOST, primary.left, primary.top,
                 primary.right - primary.left, primary.bottom - primary.top, SWP_NOACTIVATE);
    InvalidateRect(window_.get(), nullptr, FALSE);
    UpdateWindow(window_.get());
  }
  const auto holds = [](const std::vector<RECT>& areas, const RECT& area) {
    return std::any_of(areas.begin(), areas.end(),
                       [&area](const RECT& each) { return EqualRect(&each, &area) != FALSE; });
  };
  // New monitors are covered before the covers of those gone are destroyed, which may take long:
  // Wine waits up to 2 s for a window manager to withdraw a full-screen window, where none runs.
  std::vector<RECT> covered;
  for (const auto& cover : covers_) covered.push_back(cover->Area);
  for (const RECT& area : now.Others) {
    if (!holds(covered, area)) AddCover(area);
  }
  std::erase_if(covers_, [&](const auto& cover) { return !holds(now.Others, cover->Area); });
  layout_ = std::move(now);
}

void TWin32Display::FollowLayoutFromMessage() {
  try {
    FollowLayout();
  } catch (...) {
    owner_.Fail(std::current_exception());
  }
}

bool TWin32Display::IsCover(HWND window) const {
  return std::any_of(covers_.begin(), covers_.end(),
                     [window](const auto& cover) { return cover->Window.get() == window; });
}

TPoint TWin32Display::PointerInPicture(HWND window, LPARAM position) const {
  POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  if (!IsCover(window) || !window_) {
    return Placement(window, width_, height_).ToPicture({at.x, at.y});
  }
  // Over another monitor: measured from the picture's window, both on the virtual screen.
  POINT origin{0, 0};
  ClientToScreen(window, &at);
  ClientToScreen(window_.get(), &origin);
  return Placement(window_.get(), width_, height_)
      .ScreenToPicture({at.x, at.y}, {origin.x, origin.y});
}

TSurfaceMemory TWin32Display::BackSurface() {
  // GDI may still be drawing on the bits; finish before the caller touches them.
  GdiFlush();
  return {bits_, pitch_, width_, height_};
}

HFONT TWin32Display::FontFor(const TFont& font) {
  if (font_ && font.Size == fontSize_ && font.Style == fontStyle_) return font_.get();
  LOGFONTW face = defaultFace_;
  // Points in the picture's own pixels, 96 to the inch whatever the display's scaling: the
  // picture is 800 x 600 pixels at every DPI, and so is the text on it. Negative: the character
  // height, not the cell's.
  face.lfHeight = -MulDiv(font.Size, kPictureDotsPerInch, 72);
  face.lfWidth = 0;
  face.lfWeight = font.Has(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
  face.lfItalic = font.Has(TFontStyle::fsItalic) ? TRUE : FALSE;
  face.lfUnderline = font.Has(TFontStyle::fsUnderline) ? TRUE : FALSE;
  face.lfStrikeOut = font.Has(TFontStyle::fsStrikeOut) ? TRUE : FALSE;
  face.lfQuality = DEFAULT_QUALITY;
  TGdiObject<HFONT> created(CreateFontIndirectW(&face));
  // Keep the last font rather than draw nothing.
  if (!created || !fontSelection_.Select(surfaceDc_.get(), created.get())) return font_.get();
  font_ = std::move(created);  // the font it replaces is no longer selected
  fontSize_ = font.Size;
  fontStyle_ = font.Style;
  return font_.get();
}

TRect TWin32Display::TextOut(const TSurfaceMemory& /*surface*/, int x, int y, std::string_view text,
                             const TFont& font, TColor brushColor) {
  HFONT hfont = FontFor(font);
  if (!hfont) return {};
  SelectObject(surfaceDc_.get(), hfont);
  // TColor and COLORREF share the layout 0x00BBGGRR.
  SetTextColor(surfaceDc_.get(), static_cast<COLORREF>(font.Color));
  SetBkColor(surfaceDc_.get(), static_cast<COLORREF>(brushColor));
  SetBkMode(surfaceDc_.get(), OPAQUE);
  const std::wstring wide = Widen(text);
  const int length = static_cast<int>(wide.size());
  ::TextOutW(surfaceDc_.get(), x, y, wide.c_str(), length);
  // The opaque box is the text's extent; a glyph's overhang may reach past its right end, so
  // the whole width of those rows counts as drawn on.
  SIZE extent{};
  if (!GetTextExtentPoint32W(surfaceDc_.get(), wide.c_str(), length, &extent))
    return {0, 0, width_, height_};
  const int top = std::max(y, 0);
  const int bottom = std::min(y + static_cast<int>(extent.cy), height_);
  return top < bottom ? TRect{0, top, width_, bottom} : TRect{};
}

void TWin32Display::ReleaseCanvas() {
  GdiFlush();
}

void TWin32Display::Flip(simd::TKernelSet /*kernels*/) {
  HDC targetDc = GetDC(Window());
  if (!targetDc) ThrowLastError("cannot reach the window's device context", "GetDC");
  const TWindowDc target(Window(), targetDc);
  Present(Window(), target.Get());
}

TPicturePlacement TWin32Display::Placement(HWND window, int width, int height) {
  RECT client{};
  GetClientRect(window, &client);
  return PlacePicture(client.right - client.left, client.bottom - client.top, width, height);
}

void TWin32Display::Present(HWND window, HDC target) {
  const TPicturePlacement placement = Placement(window, width_, height_);
  const TRect& picture = placement.Picture;
  if (placement.OneToOne()) {
    BitBlt(target, picture.Left, picture.Top, width_, height_, surfaceDc_.get(), 0, 0, SRCCOPY);
  } else {
    // Pixel repetition, no smoothing, like the canvas's own stretch.
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, picture.Left, picture.Top, picture.Width(), picture.Height(),
               surfaceDc_.get(), 0, 0, width_, height_, SRCCOPY);
  }
  auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int i = 0; i < placement.BarCount; ++i) {
    const TRect& bar = placement.Bars[static_cast<std::size_t>(i)];
    const RECT area{bar.Left, bar.Top, bar.Right, bar.Bottom};
    FillRect(target, &area, black);
  }
}

void TWin32Display::CharTyped(wchar_t unit) {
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

void TWin32Display::DisplayStateChanged(const POWERBROADCAST_SETTING& setting) {
  if (!IsEqualGUID(setting.PowerSetting, kConsoleDisplayState) ||
      setting.DataLength < sizeof(DWORD)) {
    return;
  }
  DWORD state = 0;
  std::memcpy(&state, setting.Data, sizeof(state));
  // A dimmed display still shows the picture.
  PostActivity(activity_.SetVisible(state != kDisplayOff));
}

// Only a change of the two together: the covers hear the same activation as the picture's window.
void TWin32Display::PostActivity(std::optional<TEvent::Kind> change) {
  if (change) owner_.Post({*change});
}

LRESULT CALLBACK TWin32Display::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TWin32Display*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(window, message, wParam, lParam);
}

// `window` rather than window_: messages come while CreateWindowExW has not yet returned it.
LRESULT TWin32Display::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      CharTyped(static_cast<wchar_t>(wParam));
      return 0;
    case WM_MOUSEMOVE: {
      const TPoint at = PointerInPicture(window, lParam);
      owner_.Post({TEvent::Kind::MouseMove, 0, at.X, at.Y});
      return 0;
    }
    case WM_ACTIVATEAPP:
      PostActivity(activity_.SetFocused(wParam != FALSE));
      return 0;
    case WM_POWERBROADCAST:
      if (wParam != PBT_POWERSETTINGCHANGE || lParam == 0) break;
      DisplayStateChanged(*reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam));
      return TRUE;
    case WM_DISPLAYCHANGE:
    case WM_DEVICECHANGE:
    case WM_TIMER:
      // Every window of the saver's hears a change; the picture's window follows it for all.
      if (window == window_.get() && (message != WM_TIMER || wParam == kLayoutTimer)) {
        FollowLayoutFromMessage();
        return message == WM_DEVICECHANGE ? TRUE : 0;
      }
      break;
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
      if (HDC target = BeginPaint(window, &paint)) {
        if (IsCover(window)) {
          FillRect(target, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        } else {
          Present(window, target);
        }
        EndPaint(window, &paint);
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      // Alt would enter the menu loop, which stops the frames until it ends; and another
      // screensaver must not start over this one. The rest, SC_MONITORPOWER among them (the
      // system turning the display off), take their usual course.
      if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace platform::win32
