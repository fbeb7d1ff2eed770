// One byte of each pixel of a 32-pixel chunk (simd/pixel_chunks.h) gathered into one AVX2 vector
// in column order and spread back out of it, for the AVX2 kernels. How: docs/kernels.md.
#pragma once

#include <array>
#include <cstdint>

#include "simd/cpu_features.h"
#include "simd/pixel_chunks.h"

#if QUORVANE_AVX2_KERNELS
#include <immintrin.h>

namespace simd::chunk {

constexpr int kCells = kPixels;

using TBytes = std::array<std::uint8_t, 32>;

// Shuffle of piece `piece` (0 = a, 1 = b, 2 = c) that puts each of its lane's cells at the cell's
// index within the lane; the lane's other cells come from the other pieces.
constexpr TBytes GatherControl(int piece, int channel) {
  TBytes control{};
  for (int i = 0; i < 32; ++i) {
    const int byte = 3 * (i % 16) + channel;  // within the lane's 48 bytes
    control[i] = byte / 16 == piece ? static_cast<std::uint8_t>(byte % 16) : 0x80;
  }
  return control;
}

// The cell whose byte is byte `n` (0..95) of the chunk, or -1 for a byte of another channel.
constexpr int CellAt(int n, int channel) {
  return n >= channel && (n - channel) % 3 == 0 ? (n - channel) / 3 : -1;
}

// Shuffle that fills chunk vector `vector` (bytes 32 * vector ..) with the cells of its lanes, from
// a source whose lanes hold the right halves of the cells (see Spread).
constexpr TBytes SpreadControl(int vector, int channel) {
  TBytes control{};
  for (int i = 0; i < 32; ++i) {
    const int cell = CellAt(32 * vector + i, channel);
    control[i] = cell >= 0 ? static_cast<std::uint8_t>(cell % 16) : 0x80;
  }
  return control;
}

// 0xFF on the bytes of chunk vector `vector` to keep when cells first .. last of the chunk are
// written: all but those cells' own bytes.
constexpr TBytes KeepMask(int vector, int channel, int first, int last) {
  TBytes mask{};
  for (int i = 0; i < 32; ++i) {
    const int cell = CellAt(32 * vector + i, channel);
    mask[i] = cell >= first && cell <= last ? 0x00 : 0xFF;
  }
  return mask;
}

struct TChannelControls {
  TBytes gather[3];
  TBytes spread[3];
};

constexpr TChannelControls MakeControls(int channel) {
  return {{GatherControl(0, channel), GatherControl(1, channel), GatherControl(2, channel)},
          {SpreadControl(0, channel), SpreadControl(1, channel), SpreadControl(2, channel)}};
}

inline constexpr TChannelControls kControls[3] = {MakeControls(0), MakeControls(1),
                                                  MakeControls(2)};

// The keep masks for writing cells first .. last (columns of a row `width` wide): for the chunks
// at either end, which hold other cells too, and for the chunks in between.
struct TRegionMasks {
  TBytes first[3];   // the chunk from column 0
  TBytes middle[3];  // chunks wholly inside
  TBytes last[3];    // the last chunk
};

constexpr TRegionMasks MakeRegionMasks(int channel, int first, int last, int width) {
  const int lastStart = Start(Count(width) - 1, width);
  TRegionMasks m{};
  for (int v = 0; v < 3; ++v) {
    m.first[v] = KeepMask(v, channel, first, kCells - 1);
    m.middle[v] = KeepMask(v, channel, 0, kCells - 1);
    m.last[v] = KeepMask(v, channel, 0, last - lastStart);
  }
  return m;
}

QUORVANE_TARGET_AVX2 inline __m256i Load(const TBytes& bytes) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes.data()));
}

QUORVANE_TARGET_AVX2 inline __m256i LoadBytes(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

QUORVANE_TARGET_AVX2 inline void StoreBytes(std::uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The three 32-byte vectors of a chunk, in memory order.
struct TSpread {
  __m256i v0, v1, v2;
  QUORVANE_TARGET_AVX2 static TSpread Zero() {
    return {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
  }
};
using TMasks = TSpread;

QUORVANE_TARGET_AVX2 inline TMasks LoadMasks(const TBytes (&masks)[3]) {
  return {Load(masks[0]), Load(masks[1]), Load(masks[2])};
}

// The chunk at `bytes` (its first byte) as it lies in memory.
QUORVANE_TARGET_AVX2 inline TSpread LoadChunk(const std::uint8_t* bytes) {
  return {LoadBytes(bytes), LoadBytes(bytes + 32), LoadBytes(bytes + 64)};
}

// Whether every byte of the chunk is 0: in the saver's dark areas, most chunks.
QUORVANE_TARGET_AVX2 inline bool IsZero(const TSpread& chunk) {
  const __m256i any = _mm256_or_si256(_mm256_or_si256(chunk.v0, chunk.v1), chunk.v2);
  return _mm256_testz_si256(any, any) != 0;
}

// The chunk regrouped so that lane l of a, b and c holds bytes 0-15, 16-31 and 32-47 of pixels
// 16l .. 16l + 15.
struct TLanes {
  __m256i a, b, c;
};

QUORVANE_TARGET_AVX2 inline TLanes Regroup(const TSpread& chunk) {
  return {_mm256_blend_epi32(chunk.v0, chunk.v1, 0xF0),         // bytes 0-15  | 48-63
          _mm256_permute2x128_si256(chunk.v0, chunk.v2, 0x21),  // bytes 16-31 | 64-79
          _mm256_blend_epi32(chunk.v1, chunk.v2, 0xF0)};        // bytes 32-47 | 80-95
}

// The 32 cells of a chunk, in column order.
QUORVANE_TARGET_AVX2 inline __m256i Gather(const TSpread& chunk, const __m256i control[3]) {
  const TLanes lanes = Regroup(chunk);
  return _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(lanes.a, control[0]),
                                         _mm256_shuffle_epi8(lanes.b, control[1])),
                         _mm256_shuffle_epi8(lanes.c, control[2]));
}

// The 32 cells of the chunk at `bytes`, in column order; a chunk of zeros needs no shuffling.
QUORVANE_TARGET_AVX2 inline __m256i Gather(const std::uint8_t* bytes, const __m256i control[3]) {
  const TSpread raw = LoadChunk(bytes);
  return IsZero(raw) ? _mm256_setzero_si256() : Gather(raw, control);
}

// 32 cells in column order: `value` where `bits` has bit x set, 0 elsewhere.
QUORVANE_TARGET_AVX2 inline __m256i Expand(std::uint32_t bits, std::uint8_t value) {
  const __m256i byteOfBit = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,  //
                                             2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i bitInByte = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
  const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), byteOfBit);
  const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bitInByte), bitInByte);
  return _mm256_and_si256(set, _mm256_set1_epi8(static_cast<char>(value)));
}

// The 32 cells of `cells` placed at their bytes of the chunk's three vectors; other bytes are 0.
QUORVANE_TARGET_AVX2 inline TSpread Spread(__m256i cells, const __m256i control[3]) {
  // Vector 0 holds cells of the first half only, vector 2 of the second half only.
  return {_mm256_shuffle_epi8(_mm256_permute2x128_si256(cells, cells, 0x00), control[0]),
          _mm256_shuffle_epi8(cells, control[1]),
          _mm256_shuffle_epi8(_mm256_permute2x128_si256(cells, cells, 0x11), control[2])};
}

// Writes the chunk at `to`: the bytes under `keep` from the chunk at `from` (the same place in the
// source row, which may be the same row), the others from `cells`.
QUORVANE_TARGET_AVX2 inline void Blend(std::uint8_t* to, const std::uint8_t* from,
                                       const TSpread& cells, const TMasks& keep) {
  StoreBytes(to, _mm256_blendv_epi8(cells.v0, LoadBytes(from), keep.v0));
  StoreBytes(to + 32, _mm256_blendv_epi8(cells.v1, LoadBytes(from + 32), keep.v1));
  StoreBytes(to + 64, _mm256_blendv_epi8(cells.v2, LoadBytes(from + 64), keep.v2));
}

}  // namespace simd::chunk

#endif
