#include "harness/kernels.h"

namespace harness {

void PinKernelSet(app::TMForm& form, TKernelSet set) {
  form.Field.Kernels = set;
  form.MDXDraw.Surface().Canvas().Kernels = set;
}

std::optional<TKernelSet> KernelSetArgument(std::string_view word) {
  if (word == "auto") return platform::BestKernelSet();
  return platform::ParseKernelSet(word);
}

std::string CannotRun(TKernelSet set) {
  if (platform::CanRun(set)) return {};
  return "this CPU or build cannot run the " + harness::KernelSetName(set) + " kernels";
}

std::string KernelSetName(TKernelSet set) {
  return std::string(platform::KernelSetName(set));
}

}  // namespace harness
