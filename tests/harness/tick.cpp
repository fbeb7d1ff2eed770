/*
 * Runs one frame's work in the order the data needs: the step changes the field, the glow works on
 * the result, and the composition puts ScreenBitmap on the form's MDXDraw.
 */
#include "harness/tick.h"

#include "field/step_life.h"
#include "render/apply_glow.h"
#include "render/present_frame.h"

namespace harness {

void TickWithoutFlip(app::TMForm& form, field::TRandomSource& random, std::int32_t& warmUp) {
  field::StepLife(form.Field, random, warmUp);
  render::ApplyGlow(form.Field);
  render::ComposeFrame(form.MDXDraw, form.Field.ScreenBitmap, form.Field.Kernels);
}

void ReferenceTickWithoutFlip(app::TMForm& form, field::TRandomSource& random,
                              reference::TWarmUp& warmUp) {
  reference::StepLife(form.Field, random, warmUp);
  reference::ApplyGlow(form.Field);
  reference::ComposeFrame(form.MDXDraw, form.Field.ScreenBitmap);
}

}  // namespace harness
