// Waiting for events on X11. SDL_WaitEventTimeout would pass over SDL's event queue several times
// per frame, each pass a handful of reads that find nothing, and every report of a finished frame
// from the server would wake it. Here SDL passes over its queue once per frame: the backend
// sleeps until the frame is due and takes whatever came meanwhile, up to a frame late, in one
// pass. With no frame due (the saver inactive) it sleeps on the connection's socket instead. What
// does not arrive on the socket (a signal turned into a quit event, an input method's text) is
// picked up by a pass at least every kQueuePassInterval, and at once when a signal cuts a sleep
// short.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/sdl/frame_clock.h"
#include "platform/sdl/x11_connection.h"

union SDL_Event;

namespace platform {

class TX11EventWait {
 public:
  static constexpr std::uint64_t kQueuePassInterval = 100;  // ms

  TX11EventWait(TX11Connection connection, const TFrameClock& clock)
      : connection_(connection), clock_(clock) {}

  // Reads what the server sent and, when anything came or a pass is due, lets SDL pass over its
  // queue; hands each of SDL's events to `take`.
  void TakeEvents(const std::function<void(const SDL_Event&)>& take);
  // Sleeps for timeoutMs without reading anything.
  void Sleep(int timeoutMs);
  // Sleeps until the socket is readable, the next pass is due, or timeoutMs is over (-1: no
  // time-out of its own).
  void SleepOnSocket(int timeoutMs);

 private:
  TX11Connection connection_;
  const TFrameClock& clock_;
  bool passDue_ = true;
  std::uint64_t nextPass_ = 0;
};

}  // namespace platform
