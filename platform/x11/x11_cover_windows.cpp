#include "platform/x11/x11_cover_windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/contract/control_character.h"
#include "platform/x11/x11_error_trap.h"

namespace platform::x11 {
namespace {

// A cursor of one pixel that shows nothing: X has no "no cursor" of its own.
Cursor MakeBlankCursor(::Display* display, ::Window root) {
  const char nothing = 0;
  const Pixmap blank = XCreateBitmapFromData(display, root, &nothing, 1, 1);
  if (blank == 0U) return 0;
  XColor black{};
  const Cursor cursor = XCreatePixmapCursor(display, blank, blank, &black, &black, 0, 0);
  XFreePixmap(display, blank);
  return cursor;
}

constexpr std::pair<KeySym, TNamedKey> kNamedKeys[] = {
    {XK_Return, TNamedKey::Enter},  {XK_KP_Enter, TNamedKey::Enter},
    {XK_Escape, TNamedKey::Escape}, {XK_BackSpace, TNamedKey::Backspace},
    {XK_Tab, TNamedKey::Tab},
};

// The key as the shared rule names it: by its symbol without modifiers, so that Shift+Tab is Tab.
// Latin-1 keysyms are the characters themselves.
TKeyDown KeyDownOf(XKeyEvent& key) {
  const KeySym plain = XLookupKeysym(&key, 0);
  return {NamedKeyOf(plain, kNamedKeys), plain < 0x100 ? static_cast<char32_t>(plain) : 0,
          (key.state & ControlMask) != 0};
}

bool Printable(char32_t c) {
  return c >= 0x20 && c != 0x7F;
}

// The character a key types, as over the picture's window: its text from the keyboard's mapping
// (Latin-1, else the keysym's own Unicode value) where that is printable, else the shared rule's
// control character.
char32_t TypedCharacter(XKeyEvent key) {
  std::array<char, 8> text{};
  KeySym keysym = 0;
  const int length =
      XLookupString(&key, text.data(), static_cast<int>(text.size()), &keysym, nullptr);
  char32_t typed = length > 0 ? static_cast<unsigned char>(text[0]) : 0;
  constexpr KeySym kUnicodeKeysyms = 0x01000000;
  if (length <= 0 && (keysym & 0xFF000000) == kUnicodeKeysyms) {
    typed = static_cast<char32_t>(keysym & 0x00FFFFFF);
  }
  return Printable(typed) ? typed : ControlCharacter(KeyDownOf(key));
}

bool Coverable(const TRect& area) {
  return area.Width() > 0 && area.Height() > 0;
}

}  // namespace

TX11CoverWindows::TX11CoverWindows(TX11Window picture, const std::vector<TRect>& areas)
    : picture_(picture) {
  Cover(areas);
}

TX11CoverWindows::~TX11CoverWindows() {
  if (windows_.empty() && blankCursor_ == 0U) return;
  ::Display* display = picture_.Connection;
  const TX11ErrorTrap trap(display);
  for (const unsigned long window : windows_) XDestroyWindow(display, window);
  if (blankCursor_ != 0U) XFreeCursor(display, blankCursor_);
  XFlush(display);
}

void TX11CoverWindows::Cover(const std::vector<TRect>& areas) {
  std::vector<TRect> coverable;
  std::copy_if(areas.begin(), areas.end(), std::back_inserter(coverable), Coverable);
  if (coverable.empty() && windows_.empty()) return;
  ::Display* display = picture_.Connection;
  const TX11ErrorTrap trap(display);
  const bool more = coverable.size() > windows_.size();
  for (std::size_t i = 0; i < coverable.size(); ++i) {
    const TRect& area = coverable[i];
    if (i < windows_.size()) {
      XMoveResizeWindow(display, windows_[i], area.Left, area.Top,
                        static_cast<unsigned>(area.Width()), static_cast<unsigned>(area.Height()));
    } else {
      MakeWindow(area);
    }
  }
  while (windows_.size() > coverable.size()) {
    XDestroyWindow(display, windows_.back());
    windows_.pop_back();
  }
  if (more) {
    // A monitor that overlaps the picture's would otherwise hide the picture under its cover.
    XRaiseWindow(display, picture_.Id);
    KeepFocusOnPicture();
  }
  XFlush(display);
}

void TX11CoverWindows::MakeWindow(const TRect& area) {
  ::Display* display = picture_.Connection;
  if (blankCursor_ == 0U) blankCursor_ = MakeBlankCursor(display, DefaultRootWindow(display));
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  attributes.override_redirect = True;
  attributes.event_mask = KeyPressMask | PointerMotionMask | EnterWindowMask;
  attributes.cursor = pointerVisible_ ? 0 : blankCursor_;
  const ::Window window = XCreateWindow(
      display, DefaultRootWindow(display), area.Left, area.Top, static_cast<unsigned>(area.Width()),
      static_cast<unsigned>(area.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
      CWBackPixel | CWOverrideRedirect | CWEventMask | CWCursor, &attributes);
  if (window == 0U) return;
  XStoreName(display, window, "Quorvane Screensaver cover");
  XMapRaised(display, window);
  windows_.push_back(window);
}

// With the focus following the pointer (no window manager), a pointer over a cover would take
// the keyboard from the picture's window, which would count as the saver made inactive.
void TX11CoverWindows::KeepFocusOnPicture() {
  ::Display* display = picture_.Connection;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (!windows_.empty() && (focus == PointerRoot || focus == 0U)) {
    XSetInputFocus(display, picture_.Id, RevertToPointerRoot, CurrentTime);
  }
}

void TX11CoverWindows::ShowPointer(bool visible) {
  pointerVisible_ = visible;
  if (windows_.empty()) return;
  ::Display* display = picture_.Connection;
  const TX11ErrorTrap trap(display);
  for (const unsigned long window : windows_) {
    if (visible) {
      XUndefineCursor(display, window);
    } else {
      XDefineCursor(display, window, blankCursor_);
    }
  }
  XFlush(display);
}

std::optional<TCoverInput> TX11CoverWindows::Translate(const XEvent& event) const {
  if (std::find(windows_.begin(), windows_.end(), event.xany.window) == windows_.end()) {
    return std::nullopt;
  }
  if (event.type == KeyPress) {
    const char32_t key = TypedCharacter(event.xkey);
    if (key == 0) return std::nullopt;
    return TCoverInput{TCoverInput::Kind::Key, key, event.xkey.x_root, event.xkey.y_root};
  }
  if (event.type == MotionNotify) {
    return TCoverInput{TCoverInput::Kind::Move, 0, event.xmotion.x_root, event.xmotion.y_root};
  }
  // As SDL does for the picture's window: where the pointer comes in (or stands when the cover
  // is shown) is its first place there.
  if (event.type == EnterNotify) {
    return TCoverInput{TCoverInput::Kind::Move, 0, event.xcrossing.x_root, event.xcrossing.y_root};
  }
  return std::nullopt;
}

}  // namespace platform::x11
