// The SDL2 backend: the real saver on Linux.
//
// Checklist: full screen: 800 x 600 x 16, else 800 x 600 at the display's depth, else the whole
// desktop with the picture scaled by pixel repetition, 4:3 kept, black bars (TSdlDisplay, placed
// by the shared placement module, drawn by the X11 framebuffer); on X the primary monitor's
// mode switched through RandR (TX11PrimaryMode), every other monitor covered by a black window
// (TX11CoverWindows); every monitor's former mode back however the process ends (TSdlDisplay,
// and TModeGuardian where no code of the saver runs); hidden pointer, on the covers too: a display
// count over SDL_ShowCursor; text: FreeType through TTrueTypeText; clock: one steady millisecond
// clock for the timer and the wait (TFrameClock); events: a wait on the X connection's socket
// (TX11EventWait; SDL_WaitEventTimeout elsewhere), translated by TranslateSdlEvent; activation:
// the window's focus, and on X11 no frames while the server's screensaver or DPMS blanks the
// screen (TX11BlankWatch), whose timers are never held off;
// SIGINT/SIGTERM/SIGHUP as a close (TSignalPipe); error box: stderr, and SDL's X11 message box
// in a child process that those signals end too (RunChildUntilSignal). While DISPLAY is set SDL
// runs on X11 whatever SDL_VIDEODRIVER says (Xwayland on a Wayland session); a session with
// only WAYLAND_DISPLAY is refused at once.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/activity_gate.h"
#include "platform/queued_backend.h"
#include "platform/sdl/sdl_owners.h"
#include "platform/x11/mode_guardian.h"
#include "platform/x11/signal_pipe.h"
#include "platform/x11/x11_blank_watch.h"
#include "platform/x11/x11_event_wait.h"

namespace platform::ttf {
class TTrueTypeText;
}

namespace platform::sdl {

class TSdlDisplay;

class TSdlBackend : public TQueuedBackend {
 public:
  // Raises EPlatformError when SDL cannot reach a display at all, or the session has no X server.
  TSdlBackend();
  ~TSdlBackend() override;

  std::unique_ptr<TDisplayDevice> OpenDisplay(const TDisplayRequest& request) override;
  // On stderr, and in SDL's message box until it is answered or a termination signal comes.
  void ShowErrorBox(const std::string& title, const std::string& message) override;

 protected:
  void TakeEvents(const TWait& wait) override;
  bool TakesBeforeSleeping(const TWait& wait) const override;
  void Sleep(std::optional<std::uint32_t> waitMs) override;
  void ShowPointer(bool visible) override;

 private:
  class TTrackedDisplay;
  void Translate(const SDL_Event& event);
  void PostActivity(std::optional<TEvent::Kind> change);

  std::unique_ptr<x11::TModeGuardian> guardian_;
  std::optional<x11::TSignalPipe> signals_;  // after the guardian's fork, before SDL starts
  std::optional<TSdlVideo> video_;           // ends after the font
  std::unique_ptr<ttf::TTrueTypeText> text_;
  TSdlDisplay* display_ = nullptr;                   // the open display, for pointer mapping
  std::optional<x11::TX11EventWait> x11Wait_;        // while a display is open on X11
  std::unique_ptr<x11::TX11BlankWatch> blankWatch_;  // while a display is open on X11
  TActivityGate activity_;  // focus and a visible screen: the frame timer runs with both
  bool signalled_ = false;  // the signal pipe woke the last sleep
};

}  // namespace platform::sdl
