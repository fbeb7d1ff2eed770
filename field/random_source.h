// The saver's one random source: a 32-bit linear congruential generator whose seed starts at 0.
// Each draw of Random(n) steps the seed, then scales it to 0 .. n-1 by the high half of a 64-bit
// product. Runs are reproducible from the seed alone.
#pragma once

#include <cstdint>

namespace field {

class TRandomSource {
 public:
  static constexpr std::uint32_t kMultiplier = 134775813u;
  static constexpr std::uint32_t kIncrement = 1u;

  std::uint32_t Seed = 0;

  constexpr std::uint32_t Random(std::uint32_t n) {
    Seed = Seed * kMultiplier + kIncrement;
    return static_cast<std::uint32_t>((std::uint64_t{Seed} * n) >> 32);
  }
};

}  // namespace field
