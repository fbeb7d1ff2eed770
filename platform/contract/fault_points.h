// A test's way into a backend display's start-up. Asked before each step that can fail, the hook
// makes the step fail as the system would (it sets the system's error, SDL's or the thread's last
// error, and returns true: the call is then not made) or throws, as anything could there. So a
// test can check that each failure names its step and gives back all that came before it. Empty
// in the saver, where each check is one test of an empty function; only start-up asks it.
#pragma once

#include <functional>
#include <utility>

namespace platform {

template <class Step>
class TFaultPoints {
 public:
  TFaultPoints() = default;
  explicit TFaultPoints(std::function<bool(Step)> fails) : fails_(std::move(fails)) {}

  bool Fails(Step step) const { return fails_ && fails_(step); }

 private:
  std::function<bool(Step)> fails_;
};

}  // namespace platform
