// The glow filter: the picture shown is a copy of the field in which every cell takes light from
// its diagonal neighbours, worked in place from the top down so the light trails downward.
#pragma once

#include "field/cell_field.h"

namespace render {

// Copies LifeBitmap onto ScreenBitmap, then filters rows 5 to 295, columns 2 to 396, in place.
void ApplyGlow(field::TCellField& field);

}  // namespace render
