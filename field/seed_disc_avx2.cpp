// Disc seeding, AVX2 kernel: 32 cells of a row at a time, the random draws eight at a time and
// deposited with BMI2's pdep. How and why it matches the plain kernel: docs/kernels.md.
#include <array>
#include <cstdlib>

#include "field/field_geometry.h"
#include "field/kernels.h"
#include "simd/pixel_chunks_avx2.h"

#if QUORVANE_AVX2_KERNELS

namespace field {
namespace {

namespace chunk = simd::chunk;
constexpr int kRadius = kDiscRadius;
constexpr int kLastStart = chunk::Start(chunk::Count(kFieldWidth) - 1, kFieldWidth);

// For each distance from the centre row, the largest distance from the centre column that is
// still strictly inside the circle; -1 for none.
constexpr std::array<int, kRadius + 1> MakeHalfWidths() {
  std::array<int, kRadius + 1> widths{};
  for (int dy = 0; dy <= kRadius; ++dy) {
    widths[dy] = -1;
    while ((widths[dy] + 1) * (widths[dy] + 1) + dy * dy < kRadius * kRadius) ++widths[dy];
  }
  return widths;
}
constexpr auto kHalfWidths = MakeHalfWidths();

// The random source n steps ahead: seed * multiplier + increment, for n = 0 .. 32.
struct TJump {
  std::uint32_t multiplier, increment;
};
constexpr std::array<TJump, 33> MakeJumps() {
  std::array<TJump, 33> jumps{};
  jumps[0] = {1, 0};
  for (std::size_t n = 1; n < jumps.size(); ++n) {
    jumps[n] = {jumps[n - 1].multiplier * TRandomSource::kMultiplier,
                jumps[n - 1].increment * TRandomSource::kMultiplier + TRandomSource::kIncrement};
  }
  return jumps;
}
constexpr auto kJumps = MakeJumps();

// Random(2) is the top bit of the new state.
constexpr bool DrawIsTopBit() {
  for (std::uint32_t seed : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    TRandomSource random{seed};
    if (random.Random(2) != random.Seed >> 31) return false;
  }
  return true;
}
static_assert(DrawIsTopBit());

// Lane i: the jump i + 1 steps ahead.
struct TFirstEight {
  std::uint32_t multiplier[8], increment[8];
};
constexpr TFirstEight MakeFirstEight() {
  TFirstEight lanes{};
  for (int i = 0; i < 8; ++i) {
    lanes.multiplier[i] = kJumps[i + 1].multiplier;
    lanes.increment[i] = kJumps[i + 1].increment;
  }
  return lanes;
}
constexpr TFirstEight kFirstEight = MakeFirstEight();

QUORVANE_TARGET_AVX2 inline __m256i LoadLanes(const std::uint32_t (&lanes)[8]) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes));
}

// The next `count` (1 .. 32) draws of Random(2) from `seed`, the first in bit 0.
QUORVANE_TARGET_AVX2 inline std::uint32_t Draws(std::uint32_t seed, int count) {
  const __m256i eightMultiplier = _mm256_set1_epi32(static_cast<int>(kJumps[8].multiplier));
  const __m256i eightIncrement = _mm256_set1_epi32(static_cast<int>(kJumps[8].increment));
  __m256i states = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(seed)),
                                                       LoadLanes(kFirstEight.multiplier)),
                                    LoadLanes(kFirstEight.increment));
  std::uint32_t draws = 0;
  for (int taken = 0; taken < count; taken += 8) {
    draws |= static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(states))) << taken;
    states = _mm256_add_epi32(_mm256_mullo_epi32(states, eightMultiplier), eightIncrement);
  }
  return draws;
}

// Seeds cells `first` .. `last` (at most 32) of a row.
QUORVANE_TARGET_AVX2 inline void SeedSpan(std::uint8_t* row, int first, int last,
                                          const __m256i gather[3], const __m256i spread[3],
                                          TRandomSource& random) {
  const int start = first < kLastStart ? first : kLastStart;
  const auto span = static_cast<std::uint32_t>(((std::uint64_t{1} << (last - start + 1)) - 1) &
                                               ~((std::uint64_t{1} << (first - start)) - 1));
  std::uint8_t* bytes = row + 3 * start;
  const __m256i cells = chunk::Gather(bytes, gather);
  const std::uint32_t dead = static_cast<std::uint32_t>(_mm256_movemask_epi8(
                                 _mm256_cmpeq_epi8(cells, _mm256_setzero_si256()))) &
                             span;
  if (dead == 0) return;
  const int count = __builtin_popcount(dead);
  const std::uint32_t born = _pdep_u32(Draws(random.Seed, count), dead);
  random.Seed = random.Seed * kJumps[count].multiplier + kJumps[count].increment;
  if (born == 0) return;
  const chunk::TSpread alive = chunk::Spread(chunk::Expand(born, kAlive), spread);
  chunk::StoreBytes(bytes, _mm256_or_si256(chunk::LoadBytes(bytes), alive.v0));
  chunk::StoreBytes(bytes + 32, _mm256_or_si256(chunk::LoadBytes(bytes + 32), alive.v1));
  chunk::StoreBytes(bytes + 64, _mm256_or_si256(chunk::LoadBytes(bytes + 64), alive.v2));
}

QUORVANE_TARGET_AVX2 void Seed(TCellField& field, TRandomSource& random, int cx, int cy) {
  __m256i gather[3], spread[3];
  for (int v = 0; v < 3; ++v) {
    gather[v] = chunk::Load(chunk::kControls[field.CellChannel].gather[v]);
    spread[v] = chunk::Load(chunk::kControls[field.CellChannel].spread[v]);
  }
  for (int y = cy - kRadius; y <= cy + kRadius; ++y) {
    const int halfWidth = kHalfWidths[static_cast<std::size_t>(std::abs(y - cy))];
    for (int x = cx - halfWidth; x <= cx + halfWidth; x += chunk::kCells) {
      const int last =
          x + chunk::kCells - 1 < cx + halfWidth ? x + chunk::kCells - 1 : cx + halfWidth;
      SeedSpan(field.LifeRows[y], x, last, gather, spread, random);
    }
  }
}

}  // namespace

void SeedDiscAvx2(TCellField& field, TRandomSource& random, std::int32_t dx, std::int32_t dy) {
  const auto [cx, cy] = DiscCentre(dx, dy);
  Seed(field, random, cx, cy);
}

}  // namespace field

#endif
