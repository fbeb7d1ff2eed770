// Scatters random live cells over a disc of radius 80 centred at DiscCentre(dx, dy)
// (field/field_geometry.h).
#pragma once

#include <cstdint>

#include "field/cell_field.h"
#include "field/random_source.h"

namespace field {

// Only dead cells strictly inside the disc draw from `random`, one draw each, row by row from the
// top and left to right; each becomes alive with the draw's value 1. Live cells stay alive.
void SeedDisc(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy);

}  // namespace field
