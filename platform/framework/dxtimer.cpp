/*
 * Turns clock readings into ticks, measured from lastTick_, which enabling, reactivation and each
 * tick reset. The same CanTick test governs the tick and the wait estimate, so a timer that may
 * not tick puts no limit on the loop's wait.
 */
#include "platform/framework/dxtimer.h"

#include "platform/framework/application.h"

namespace platform {

TDXTimer::TDXTimer(TApplication& application) : application_(application) {
  application_.RegisterTimer(this);
}

TDXTimer::~TDXTimer() {
  application_.UnregisterTimer(this);
}

void TDXTimer::SetEnabled(bool enabled) {
  // Enabling a timer that is already enabled keeps its running count.
  if (enabled && !enabled_) lastTick_ = application_.System().TimeGetTime();
  enabled_ = enabled;
}

bool TDXTimer::CanTick() const {
  return enabled_ && (!ActiveOnly || application_.Active());
}

void TDXTimer::Idle(std::uint32_t now) {
  if (!CanTick()) return;
  // Unsigned difference: the clock wrapping after 49.7 days still gives the true elapsed time.
  const std::uint32_t elapsed = now - lastTick_;
  if (elapsed < Period()) return;
  lastTick_ = now;
  // With Interval 40 and 100 ms elapsed, lag is 2 and the spare 20 ms are dropped, as lastTick_ is
  // already now.
  const std::uint32_t lag = elapsed / Period();
  // The cap keeps a very large lag from turning negative as an int.
  if (OnTimer) OnTimer(this, static_cast<int>(lag > 0x7FFFFFFFu ? 0x7FFFFFFFu : lag));
}

std::optional<std::uint32_t> TDXTimer::MillisecondsUntilDue(std::uint32_t now) const {
  if (!CanTick()) return std::nullopt;
  const std::uint32_t elapsed = now - lastTick_;
  return elapsed >= Period() ? 0u : Period() - elapsed;
}

}  // namespace platform
