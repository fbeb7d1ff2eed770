// One fuzz input run against a whole offscreen saver, shared by the two libFuzzer targets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// What a timer tick does in the run.
enum class TTickWork {
  // The form's own tick: step, glow, composition and flip. Slow; the picture is built as shown.
  WholeFrame,
  // The generation step alone, which also counts the warm-up. Nothing checks the picture, so it is
  // neither glowed nor composed nor shown, and the screen is never taken: cheap enough for many
  // inputs a second.
  StepOnly,
};

// Runs `data` as a script of input, clock and activation events, checking the saver against a
// model of its rules; aborts on the first broken rule.
void RunSession(const std::uint8_t* data, std::size_t size, TTickWork work);

}  // namespace fuzz
