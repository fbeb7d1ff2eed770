/*
 * Turns a command line's word into a kernel set, pins a set on a form's field, and words the
 * message for a set this machine cannot run.
 */
#include "harness/kernels.h"

namespace harness {

void PinKernelSet(app::TMForm& form, TKernelSet set) {
  form.Field.Kernels = set;
}

std::optional<TKernelSet> KernelSetArgument(std::string_view word) {
  if (word == "auto") return simd::BestKernelSet();
  return simd::ParseKernelSet(word);
}

std::string CannotRun(TKernelSet set) {
  if (simd::CanRun(set)) return {};
  return "this CPU or build cannot run the " + harness::KernelSetName(set) + " kernels";
}

std::string KernelSetName(TKernelSet set) {
  return std::string(simd::KernelSetName(set));
}

}  // namespace harness
