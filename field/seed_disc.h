// Scatters random live cells over a disc of radius 80 centred at (dx + 200, dy + 160).
#pragma once

#include <cstdint>

#include "field/cell_field.h"
#include "field/random_source.h"

namespace field {

// Only dead cells strictly inside the disc draw from `random`, one draw each, row by row from the
// top and left to right; each becomes alive with the draw's value 1. Live cells stay alive.
void SeedDisc(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy);

// The creation half of start-up: both images black, their row tables, and the first disc at the
// centre. The settings must already be in place (they fix CellChannel).
void InitBuffers(TCellField& field, TRandomSource& random);

}  // namespace field
