/*
 * Decides when SDL passes over its event queue, from a due flag, a deadline and what the socket
 * brought, and sleeps in between.
 */
#include "platform/sdl/x11_event_wait.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>

namespace platform {

void TX11EventWait::TakeEvents(const std::function<void(const SDL_Event&)>& take) {
  const std::uint64_t now = clock_.Milliseconds();
  const bool arrived = connection_.ReadEvents();
  if (passDue_ || arrived || now >= nextPass_) {
    SDL_PumpEvents();
    passDue_ = false;
    // With now at 1000, the next pass is due at 1100 even if the socket stays silent.
    nextPass_ = now + kQueuePassInterval;
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) take(event);
}

void TX11EventWait::Sleep(int timeoutMs) {
  if (poll(nullptr, 0, timeoutMs) != 0) passDue_ = true;  // a signal
}

void TX11EventWait::SleepOnSocket(int timeoutMs) {
  const int untilPass = clock_.MillisecondsUntil(nextPass_);
  // With 40 ms left until the next pass, a timeoutMs of 250 or of -1 both sleep 40 ms.
  const int wait = timeoutMs < 0 ? untilPass : std::min(timeoutMs, untilPass);
  pollfd socket{connection_.Socket(), POLLIN, 0};
  // Readable, interrupted by a signal, or broken: a pass over the queue finds out which.
  if (poll(&socket, 1, wait) != 0) passDue_ = true;
}

}  // namespace platform
