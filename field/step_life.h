// One generation of the cell field: the count of steps begun, maybe a new disc, the scan that
// removes 2 x 2 blocks and applies the Life rule into ScreenBitmap, and the copy back into
// LifeBitmap.
#pragma once

#include <cstdint>

#include "field/cell_field.h"
#include "field/field_geometry.h"
#include "field/random_source.h"

namespace field {

// Adds this step to `frameCount`, the steps begun. The count saturates at the largest 32-bit
// value instead of overflowing (after more than two years at 30 steps a second).
void StepLife(TCellField& field, TRandomSource& random, std::int32_t& frameCount);

// The scan alone (block removal and rule into ScreenBitmap) with the field's kernels, then the
// copy back.
void RulePass(TCellField& field);
void CopyBack(TCellField& field);

}  // namespace field
