// The two kernels behind ApplyGlow. Both compute exactly the same picture for any image contents.
#pragma once

#include "field/cell_field.h"

namespace render {

// One cell at a time through a table of the five-value sums: runs on any CPU.
void ApplyGlowPlain(field::TCellField& field);

// A row at a time with AVX2. Returns false, having done nothing, where AVX2 is not available or
// CellChannel is not 0, 1 or 2.
bool ApplyGlowAvx2(field::TCellField& field);

}  // namespace render
