// The kernel sets, the choice among them and the one way a routine runs the kernel of a set. What
// each set is and why every set computes the same images: docs/kernels.md.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

#include "simd/cpu_features.h"

namespace simd {

enum class TKernelSet { Plain, Portable, Avx2 };

inline constexpr TKernelSet kAllKernelSets[] = {TKernelSet::Plain, TKernelSet::Portable,
                                                TKernelSet::Avx2};

// Each question about a set is answered for a machine with the features `cpu`, or, without them,
// for this build on this CPU (ThisCpu).

// Whether the machine can run `set`.
bool CanRun(TKernelSet set, TCpuFeatures cpu);
bool CanRun(TKernelSet set);

// The fastest set that the machine can run.
TKernelSet BestKernelSet(TCpuFeatures cpu);
TKernelSet BestKernelSet();

// The set that runs where `set` is asked for: `set` itself where the machine can run it, the
// fastest one it can run otherwise. RunKernel applies it, so no routine decides this itself.
TKernelSet RunnableSet(TKernelSet set, TCpuFeatures cpu);
TKernelSet RunnableSet(TKernelSet set);

std::string_view KernelSetName(TKernelSet set);
std::optional<TKernelSet> ParseKernelSet(std::string_view name);

namespace detail {
inline std::atomic<std::uint64_t> kernelRuns[std::size(kAllKernelSets)];
}

// How many times RunKernel has chosen `set` so far in this process (a plain routine that takes
// over from a fast one is not counted again): how tests see which kernels a frame ran.
inline std::uint64_t KernelRuns(TKernelSet set) {
  return detail::kernelRuns[static_cast<std::size_t>(set)].load(std::memory_order_relaxed);
}

// Runs the routine of RunnableSet(set); each routine is called with no arguments. A fast routine
// that returns false has not taken the work (and has changed nothing): the plain one then does it.
// A set's routines: the disc, the step, the glow, the doubled stretch, the widening to x8r8g8b8
// and the changed pieces of a row.
template <class Plain, class Portable, class Avx2>
void RunKernel(TKernelSet set, Plain&& plain, Portable&& portable, [[maybe_unused]] Avx2&& avx2) {
  const auto taken = [](auto&& routine) {
    if constexpr (std::is_void_v<decltype(routine())>) {
      routine();
      return true;
    } else {
      return static_cast<bool>(routine());
    }
  };
  const TKernelSet runs = RunnableSet(set);
  // A load and a store, not a locked add: this runs for every row, and the saver has one thread.
  auto& count = detail::kernelRuns[static_cast<std::size_t>(runs)];
  count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  bool done = false;
  switch (runs) {
    case TKernelSet::Avx2:
#if QUORVANE_AVX2_KERNELS
      done = taken(avx2);
#endif
      break;
    case TKernelSet::Portable:
      done = taken(portable);
      break;
    case TKernelSet::Plain:
      break;
  }
  if (!done) plain();
}

}  // namespace simd
