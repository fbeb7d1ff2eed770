// TDXTimer: the frame timer, driven from the application's idle processing. When the message
// queue is idle the application asks it to check the clock; once Interval ms or more have passed
// since its last tick it records the time and raises OnTimer with LagCount = elapsed / Interval
// (at least 1). With ActiveOnly it does not tick while the application is inactive, and its first
// tick after reactivation comes Interval ms later.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/framework/object.h"

namespace platform {

class TApplication;

class TDXTimer : public TObject {
 public:
  explicit TDXTimer(TApplication& application);
  ~TDXTimer() override;

  int Interval = 1000;  // milliseconds
  bool ActiveOnly = true;
  std::function<void(TObject* Sender, int LagCount)> OnTimer;

  bool Enabled() const { return enabled_; }
  // Enabling starts the count from now.
  void SetEnabled(bool enabled);

  // The application's hooks: check the clock when idle, how long until the next tick may come
  // (empty: not while things stay as they are), and a restart of the count on reactivation.
  void Idle(std::uint32_t now);
  std::optional<std::uint32_t> MillisecondsUntilDue(std::uint32_t now) const;
  void Activated(std::uint32_t now) { lastTick_ = now; }

 private:
  bool CanTick() const;
  std::uint32_t Period() const { return Interval > 0 ? static_cast<std::uint32_t>(Interval) : 1u; }

  TApplication& application_;
  bool enabled_ = false;
  std::uint32_t lastTick_ = 0;
};

}  // namespace platform
