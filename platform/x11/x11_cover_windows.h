// Black windows of the saver's own over the monitors its picture is not on, made on the
// connection of the window that shows the picture: the desktop stays hidden on every monitor,
// and a key or a pointer move over any of them reaches the saver as one over the picture does.
// They are override-redirect (no window manager moves, decorates or stacks them) and take key,
// pointer-move and pointer-enter events only. They follow the monitors as they come and go.
#pragma once

#include <optional>
#include <vector>

#include "platform/framework/graphics.h"
#include "platform/x11/x11_window.h"

union _XEvent;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for XEvent

namespace platform::x11 {

// What an event over a cover window means: a typed character, or the pointer's place on the
// screen (root coordinates) after a move.
struct TCoverInput {
  enum class Kind { Key, Move };
  Kind What = Kind::Move;
  char32_t Key = 0;
  int ScreenX = 0;
  int ScreenY = 0;
};

class TX11CoverWindows {
 public:
  // One window over each of `areas` (on the screen's root), shown at once; none for none.
  TX11CoverWindows(TX11Window picture, const std::vector<TRect>& areas);
  ~TX11CoverWindows();
  TX11CoverWindows(const TX11CoverWindows&) = delete;
  TX11CoverWindows& operator=(const TX11CoverWindows&) = delete;

  // One window over each of `areas` from now on: those there are already are moved and sized
  // over the first of them, more are made or the rest destroyed, so that no monitor that stays
  // shows the desktop on the way.
  void Cover(const std::vector<TRect>& areas);
  // The pointer over the covers follows the one over the picture, on covers made later too.
  void ShowPointer(bool visible);
  // What `event` means when it happened on a cover window; nothing for any other event.
  std::optional<TCoverInput> Translate(const _XEvent& event) const;
  bool Empty() const { return windows_.empty(); }

 private:
  void MakeWindow(const TRect& area);
  void KeepFocusOnPicture();

  TX11Window picture_;
  std::vector<unsigned long> windows_;
  unsigned long blankCursor_ = 0;
  bool pointerVisible_ = false;
};

}  // namespace platform::x11
