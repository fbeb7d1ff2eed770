// The sets of per-frame kernels (disc, step, glow, stretch), the choice among them and the one way
// a routine runs the kernel of a set.
//
// - Every set computes exactly the same images.
// - plain: cell by cell, for any cell values; portable: whole rows in standard C++, on any CPU;
//   avx2: an x86-64 CPU with AVX2 (simd/cpu_features.h).
// - The saver's form chooses the set once, when it is made; every routine reads it from there.
// - A fast set hands work that it cannot take to the plain one (see RunKernel).
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>

#include "simd/cpu_features.h"

namespace simd {

enum class TKernelSet { Plain, Portable, Avx2 };

inline constexpr TKernelSet kAllKernelSets[] = {TKernelSet::Plain, TKernelSet::Portable,
                                                TKernelSet::Avx2};

// Whether this build and this CPU can run `set`.
bool CanRun(TKernelSet set);

// The fastest set that CanRun.
TKernelSet BestKernelSet();

std::string_view KernelSetName(TKernelSet set);
std::optional<TKernelSet> ParseKernelSet(std::string_view name);

// Runs the routine of `set`, which the caller has checked this machine can run. Each routine is
// called with no arguments. A fast routine that returns false has not taken the work (and has
// changed nothing): the plain one then does it, as it does for the AVX2 set in a build without the
// AVX2 kernels, where the AVX2 routine is never called.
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
  bool done = false;
  switch (set) {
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
