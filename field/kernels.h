// The kernels behind SeedDisc and the rule pass of StepLife: a plain one that runs on any CPU,
// and one with AVX2 that says whether it could run.
#pragma once

#include <cstdint>

#include "field/cell_field.h"
#include "field/random_source.h"

namespace field {

// Cell by cell, the window row by row: exact for any cell values.
void SeedDiscPlain(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy);

// The same, 32 cells of a row at a time. Returns false, having done nothing, where AVX2 is not
// available or CellChannel is not 0, 1 or 2. The disc must lie within the field.
bool SeedDiscAvx2(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy);

// The scan cell by cell in the order the rule is stated: runs on any CPU and is exact for any cell
// values. Block removals go to LifeBitmap, the next generation to ScreenBitmap's interior.
void RulePassPlain(TCellField& field);

// The same with bit-parallel rows and AVX2, and with `copyBack` the copy back into LifeBitmap as
// well. Returns false, having changed nothing, where AVX2 is not available, CellChannel is not 0,
// 1 or 2, or a cell of rows 4 to 298 holds a value other than 0 and 200.
bool StepCellsAvx2(TCellField& field, bool copyBack);

}  // namespace field
