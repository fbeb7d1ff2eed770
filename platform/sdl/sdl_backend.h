// The SDL2 backend: the Linux saver full screen, on X11 through x11/ (Xwayland on a Wayland
// session). What it does for each service: docs/backends.md.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/contract/activity_gate.h"
#include "platform/contract/queued_backend.h"
#include "platform/posix/event_loop.h"
#include "platform/sdl/sdl_owners.h"
#include "platform/x11/mode_guardian.h"
#include "platform/x11/x11_blank_watch.h"

namespace platform::ttf {
class TTrueTypeText;
}

namespace platform::sdl {

class TSdlDisplay;

// Keeps SDL from holding off the system's screensaver, its monitor power management and a
// session's idle lock (a D-Bus inhibition or XScreenSaverSuspend, and the server's timer reset
// every 30 s): they are the user's. Before SDL starts.
void LeavePowerManagementToTheSystem();

// Which of SDL's video drivers the full screen runs on, as the backend choice found it.
enum class TSdlVideoDriver {
  X11,    // X11, whatever driver the environment names
  Named,  // the one SDL_VIDEODRIVER names (there is no X display)
};

class TSdlBackend : public TQueuedBackend {
 public:
  // Raises EPlatformError when SDL cannot reach a display at all.
  explicit TSdlBackend(TSdlVideoDriver driver);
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
  // The wait and the signals' route: after the guardian's fork, before SDL starts. It watches the
  // X connection while a display is open on X11.
  std::optional<posix::TEventLoop> loop_;
  // What the line says when the X server goes away: read then, so kept beyond SDL's connection.
  std::string lostServerTitle_;
  std::optional<TSdlVideo> video_;  // ends after the font
  std::unique_ptr<ttf::TTrueTypeText> text_;
  TSdlDisplay* display_ = nullptr;                   // the open display, for pointer mapping
  std::unique_ptr<x11::TX11BlankWatch> blankWatch_;  // while a display is open on X11
  TActivityGate activity_;  // focus and a visible screen: the frame timer runs with both
};

}  // namespace platform::sdl
