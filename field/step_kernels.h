// The two kernels behind the rule pass of StepLife.
#pragma once

#include "field/cell_field.h"

namespace field {

// The scan cell by cell in the order the rule is stated: runs on any CPU and is exact for any cell
// values. Block removals go to LifeBitmap, the next generation to ScreenBitmap's interior.
void RulePassPlain(TCellField& field);

// The same with bit-parallel rows and AVX2, and with `copyBack` the copy back into LifeBitmap as
// well. Returns false, having changed nothing, where AVX2 is not available, CellChannel is not 0,
// 1 or 2, or a cell of rows 4 to 298 holds a value other than 0 and 200.
bool StepCellsAvx2(TCellField& field, bool copyBack);

}  // namespace field
