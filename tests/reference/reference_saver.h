// A plain, literal reading of the saver's rules for the cell field, the glow and the frame
// composition: written for clarity, never for speed. It is the yardstick that the product's
// routines are checked against and the baseline of the benchmarks.
#pragma once

#include <cstdint>

#include "field/cell_field.h"
#include "field/random_source.h"
#include "platform/framework/dxdraw.h"

namespace reference {

// The warm-up as the saver's rules state it: FrameCount counts every step begun, with no cap, and
// ExitArmed is set in the step that finds it above 10. How the product keeps its count is its own
// business; only ExitArmed is compared with it.
struct TWarmUp {
  std::int32_t FrameCount = 0;
  bool ExitArmed = false;
};

void SeedDisc(field::TCellField& field, field::TRandomSource& random, std::int32_t dx,
              std::int32_t dy);
void StepLife(field::TCellField& field, field::TRandomSource& random, TWarmUp& warmUp);
// Steps 3 and 4 of the generation step alone: no warm-up, no disc.
void RuleAndCopyBack(field::TCellField& field);
void ApplyGlow(field::TCellField& field);
// Composes the frame on the display's back surface, one screen pixel at a time, without the flip.
void ComposeFrame(platform::TDXDraw& display, const platform::TBitmap& picture);

}  // namespace reference
