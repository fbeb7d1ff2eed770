/*
 * Decides which kernel set runs on a machine and maps sets to and from names, with every choice
 * resting on the one rule in the two-argument CanRun.
 */
#include "simd/kernel_set.h"

#include "simd/cpu_features.h"

namespace simd {

bool CanRun(TKernelSet set, TCpuFeatures cpu) {
  return set != TKernelSet::Avx2 || cpu.Avx2AndBmi2;
}

TKernelSet BestKernelSet(TCpuFeatures cpu) {
  // Portable needs no CPU feature, so this fallback can always run.
  return CanRun(TKernelSet::Avx2, cpu) ? TKernelSet::Avx2 : TKernelSet::Portable;
}

TKernelSet RunnableSet(TKernelSet set, TCpuFeatures cpu) {
  return CanRun(set, cpu) ? set : BestKernelSet(cpu);
}

bool CanRun(TKernelSet set) {
  return CanRun(set, ThisCpu());
}

TKernelSet BestKernelSet() {
  return BestKernelSet(ThisCpu());
}

TKernelSet RunnableSet(TKernelSet set) {
  return RunnableSet(set, ThisCpu());
}

std::string_view KernelSetName(TKernelSet set) {
  switch (set) {
    case TKernelSet::Plain:
      return "plain";
    case TKernelSet::Portable:
      return "portable";
    case TKernelSet::Avx2:
      return "avx2";
  }
  return "?";
}

std::optional<TKernelSet> ParseKernelSet(std::string_view name) {
  for (TKernelSet set : kAllKernelSets) {
    // The match is exact, so "avx2" parses and "AVX2" gives nullopt.
    if (KernelSetName(set) == name) return set;
  }
  return std::nullopt;
}

}  // namespace simd
