// One generation of the cell field: the warm-up count, maybe a new disc, the scan that removes
// 2 x 2 blocks and applies the Life rule into ScreenBitmap, and the copy back into LifeBitmap.
#pragma once

#include <cstdint>

#include "field/cell_field.h"
#include "field/field_geometry.h"
#include "field/random_source.h"

namespace field {

// The warm-up that arms the exit rule: ExitArmed is set in the twelfth step.
struct TWarmUp {
  std::int32_t FrameCount = 0;  // steps begun, counted up to the warm-up's end
  bool ExitArmed = false;
};

void StepLife(TCellField& field, TRandomSource& random, TWarmUp& warmUp);

// The scan alone (block removal and rule into ScreenBitmap) with the field's kernels, then the
// copy back.
void RulePass(TCellField& field);
void CopyBack(TCellField& field);

}  // namespace field
