// The saver's tick as its timer runs it, but for the flip: the generation step, the glow and the
// composition of the frame with its credit line on the form's back surface. What the benchmarks
// and the instruction counts measure, for the product and for the plain reference alike.
#pragma once

#include <cstdint>

#include "app/fire.h"
#include "field/random_source.h"
#include "reference/reference_saver.h"

namespace harness {

// `random` and `warmUp` stand for the form's own, so that a tick can be run again from a copy.
void TickWithoutFlip(app::TMForm& form, field::TRandomSource& random, std::int32_t& warmUp);
void ReferenceTickWithoutFlip(app::TMForm& form, field::TRandomSource& random,
                              reference::TWarmUp& warmUp);

}  // namespace harness
