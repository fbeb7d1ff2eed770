// The services a backend gives the portable application object; everything above it is shared.
// What each backend does: docs/backends.md.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/framework/backend/display_device.h"
#include "platform/framework/backend/display_request.h"
#include "platform/framework/system_calls.h"

namespace platform {

struct TEvent {
  enum class Kind {
    KeyPress,    // a key press that produced the character `Key`
    MouseMove,   // the pointer moved to (X, Y) in the display's 800 x 600 space
    Activate,    // the application became the active one
    Deactivate,  // another application became active
    Close,       // the window was closed or the process was asked to end
  };
  Kind Type = Kind::Close;
  char32_t Key = 0;
  int X = 0;
  int Y = 0;
};

// Beside the system's calls that the program makes itself, what the framework asks of the system.
class TBackend : public TSystemCalls {
 public:
  virtual void SetApplicationTitle(const std::string& title) = 0;
  // Takes the screen. Raises EDisplayModeRefused when no display mode at all can be taken, and
  // EPlatformError naming the failed step and the system's reason for any other failure; what
  // was acquired before the failure is given back first.
  virtual std::unique_ptr<TDisplayDevice> OpenDisplay(const TDisplayRequest& request) = 0;
  // Waits for the next event, at most `timeoutMs` (forever when empty). False on time-out.
  virtual bool WaitEvent(TEvent& event, std::optional<std::uint32_t> timeoutMs) = 0;
  virtual void ShowErrorBox(const std::string& title, const std::string& message) = 0;
};

}  // namespace platform
