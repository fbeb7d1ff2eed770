// The sets of per-frame kernels (disc, step, glow, stretch) and the one choice among them.
//
// Every set computes exactly the same images. The plain set goes cell by cell and handles any cell
// values; the portable set works on whole rows in standard C++ and runs on any CPU; the AVX2 set
// needs an x86-64 CPU with AVX2. The best set the machine can run is chosen once, when the field
// and the surface canvas are made; the fast sets hand a field they cannot take to the plain one.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

enum class TKernelSet { Plain, Portable, Avx2 };

inline constexpr TKernelSet kAllKernelSets[] = {TKernelSet::Plain, TKernelSet::Portable,
                                                TKernelSet::Avx2};

// Whether this build and this CPU can run `set`.
bool CanRun(TKernelSet set);

// The fastest set that CanRun.
TKernelSet BestKernelSet();

std::string_view KernelSetName(TKernelSet set);
std::optional<TKernelSet> ParseKernelSet(std::string_view name);

}  // namespace platform
