// The kernel set of a whole saver, chosen on a command line or by a test instead of by the saver.
// Every choice of a set outside the saver goes through here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/fire.h"
#include "simd/kernel_set.h"

namespace harness {

using simd::CanRun;
using simd::kAllKernelSets;
using simd::TKernelSet;

// Makes every per-frame routine of `form` (disc, step, glow, stretch, and the display's widening
// and changed pieces) run on `set` from its next tick on. (The first disc, drawn when the form was
// created, came from the saver's own choice: every set draws it alike.)
void PinKernelSet(app::TMForm& form, TKernelSet set);

// A command line's kernel set: "auto" is the saver's own choice; otherwise a set's name. Empty
// for any other word.
std::optional<TKernelSet> KernelSetArgument(std::string_view word);

// Why this machine cannot run `set`, e.g. "this CPU or build cannot run the avx2 kernels"; empty
// when it can.
std::string CannotRun(TKernelSet set);

std::string KernelSetName(TKernelSet set);

}  // namespace harness
