// The kernels behind SeedDisc and the rule pass of StepLife, one per kernel set
// (simd/kernel_set.h), and the choice among them for a field.
#pragma once

#include <cstdint>

#include "field/cell_field.h"
#include "field/random_source.h"
#include "simd/kernel_set.h"

namespace field {

// The set that works on `field`: its chosen one where the fast kernels can take it, which needs
// the cells in byte 0, 1 or 2 of a pixel; the plain one otherwise. (The step's fast kernels also
// hand back a field whose cells hold other values than 0 and 200; see StepCells*. A set this
// machine cannot run is simd::RunKernel's to replace.)
simd::TKernelSet KernelsFor(const TCellField& field);

// Cell by cell, the window row by row: exact for any cell values.
void SeedDiscPlain(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy);

// The same, 32 cells of a row at a time; needs AVX2. The portable set seeds cell by cell too: the
// disc lands about once a second and draws one random number per dead cell.
void SeedDiscAvx2(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy);

// The scan cell by cell in the order the rule is stated: runs on any CPU and is exact for any cell
// values. Block removals go to LifeBitmap, the next generation to ScreenBitmap's interior.
void RulePassPlain(TCellField& field);

// The same with bit-parallel rows, and with `copyBack` the copy back into LifeBitmap as well: in
// 64-bit words, or with AVX2. Each returns false, having changed nothing, where a cell of the rows
// the step reads holds a value other than 0 and 200.
bool StepCellsPortable(TCellField& field, bool copyBack);
bool StepCellsAvx2(TCellField& field, bool copyBack);

}  // namespace field
