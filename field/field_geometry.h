// Where things lie on the 400 x 300 cell field: the interior that the generation step updates, the
// cells the glow filters, and the discs of random cells. Every kernel takes its bounds from here.
#pragma once

#include <cstdint>

#include "field/cell_field.h"

namespace field {

// The rows and columns that the rule updates; cells outside are never brought to life. The scan's
// block tests look up to three rows below and three columns right of an interior cell, and the
// rule one row above: the step reads rows kStepFirstRow to kStepLastRow.
constexpr int kInteriorTop = 5;
constexpr int kInteriorBottom = 295;
constexpr int kInteriorLeft = 5;
constexpr int kInteriorRight = 394;
constexpr int kStepFirstRow = kInteriorTop - 1;
constexpr int kStepLastRow = kInteriorBottom + 3;

// The cells that the glow filters, in place from the top down; the rest keep the copied values.
constexpr int kGlowTop = 5;
constexpr int kGlowBottom = 295;
constexpr int kGlowLeft = 2;
constexpr int kGlowRight = 396;

// A disc of random cells: those strictly within kDiscRadius of its centre. The offsets (dx, dy)
// move it from where the first disc lies: in the field's middle column, ten rows below its middle
// row. The step's offsets keep every disc within the interior's rows.
constexpr std::int32_t kDiscRadius = 80;
struct TDiscCentre {
  std::int32_t x, y;
};
constexpr TDiscCentre kFirstDiscCentre = {kFieldWidth / 2, kFieldHeight / 2 + 10};
constexpr TDiscCentre DiscCentre(std::int32_t dx, std::int32_t dy) {
  return {kFirstDiscCentre.x + dx, kFirstDiscCentre.y + dy};
}

}  // namespace field
