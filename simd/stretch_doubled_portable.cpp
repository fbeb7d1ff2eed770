// Doubled stretch, portable kernel (simd/stretch_doubled.h): black and green-only chunks found in
// 64-bit words, any other in loops that compilers vectorise. How: docs/kernels.md.
#include <bit>
#include <cstring>
#include <type_traits>

#include "simd/pixel_565.h"
#include "simd/pixel_chunks.h"
#include "simd/stretch_doubled_kernels.h"

namespace simd {
namespace {

std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// A surface pixel twice, side by side, as one word: the same either way round.
template <class TPixel>
using TPair = std::conditional_t<sizeof(TPixel) == 2, std::uint32_t, std::uint64_t>;

template <class TPixel>
constexpr TPair<TPixel> Twice(std::uint16_t color) {
  const TPair<TPixel> pixel = SurfacePixel<TPixel>(color);
  return pixel | pixel << (8 * sizeof(TPixel));
}

// One chunk that is not black: each colour taken out of the pixels on its own and the pixels then
// formed from the three, in loops that compilers vectorise on any baseline with SIMD.
template <class TPixel>
void StretchChunkPortable(const std::uint8_t* bytes, TPixel* upper, TPixel* lower) {
  std::uint8_t blue[chunk::kPixels], green[chunk::kPixels], red[chunk::kPixels];
  for (int x = 0; x < chunk::kPixels; ++x) blue[x] = bytes[3 * x];
  for (int x = 0; x < chunk::kPixels; ++x) green[x] = bytes[3 * x + 1];
  for (int x = 0; x < chunk::kPixels; ++x) red[x] = bytes[3 * x + 2];
  TPair<TPixel> pairs[chunk::kPixels];
  for (int x = 0; x < chunk::kPixels; ++x) {
    pairs[x] = Twice<TPixel>(To565(red[x], green[x], blue[x]));
  }
  std::memcpy(upper, pairs, sizeof pairs);
  std::memcpy(lower, pairs, sizeof pairs);
}

// The doubled surface pixel of each green with no blue and no red: the saver's whole picture.
template <class TPixel>
struct TGreenPairs {
  TPair<TPixel> of[256];
};
template <class TPixel>
constexpr TGreenPairs<TPixel> MakeGreenPairs() {
  TGreenPairs<TPixel> pairs{};
  for (unsigned green = 0; green < 256; ++green) {
    pairs.of[green] = Twice<TPixel>(To565(0, static_cast<std::uint8_t>(green), 0));
  }
  return pairs;
}
template <class TPixel>
constexpr TGreenPairs<TPixel> kGreenPairs = MakeGreenPairs<TPixel>();

// The masks below and the paired stores give byte b of a word the bits 8b .. 8b + 7, as on every
// target built.
static_assert(std::endian::native == std::endian::little);

// 0xFF on the blue and red bytes of word w of a chunk (the pattern repeats every three words).
constexpr std::uint64_t BlueRedBytes(int w) {
  std::uint64_t mask = 0;
  for (int b = 0; b < 8; ++b) {
    if ((8 * w + b) % 3 != 1) mask |= std::uint64_t{0xFF} << (8 * b);
  }
  return mask;
}
constexpr std::uint64_t kBlueRed[3] = {BlueRedBytes(0), BlueRedBytes(1), BlueRedBytes(2)};

}  // namespace

// Whole chunks only (width of at least one chunk).
template <class TPixel>
void StretchRowDoubledPortable(const std::uint8_t* in, int width, TPixel* upper, TPixel* lower,
                               std::uint8_t* blackOnSurface) {
  constexpr int kChunkWords = 3 * chunk::kPixels / 8;
  const int chunks = chunk::Count(width);
  for (int i = 0; i < chunks; ++i) {
    const int first = chunk::Start(i, width);
    const std::uint8_t* bytes = in + 3 * first;
    // The words ORed by their place in the three-word pattern of blue, green and red bytes.
    std::uint64_t byPlace[3] = {};
    for (int w = 0; w < kChunkWords; ++w) byPlace[w % 3] |= LoadWord(bytes + 8 * w);
    const std::uint64_t any = byPlace[0] | byPlace[1] | byPlace[2];
    const std::uint64_t blueRed =
        (byPlace[0] & kBlueRed[0]) | (byPlace[1] & kBlueRed[1]) | (byPlace[2] & kBlueRed[2]);
    const bool black = any == 0;
    const bool alreadyBlack = black && blackOnSurface[i] != 0;
    blackOnSurface[i] = black;
    if (alreadyBlack) continue;
    if (black) {
      std::memset(upper + 2 * first, 0, 2 * chunk::kPixels * sizeof(TPixel));
      std::memset(lower + 2 * first, 0, 2 * chunk::kPixels * sizeof(TPixel));
      continue;
    }
    if (blueRed != 0) {
      StretchChunkPortable(bytes, upper + 2 * first, lower + 2 * first);
      continue;
    }
    // Green alone, as in all of the saver's picture: one table look-up a pixel, and one 64-bit
    // store to each row for two pixels (5-6-5) or one (x8r8g8b8).
    const TGreenPairs<TPixel>& greens = kGreenPairs<TPixel>;
    if constexpr (sizeof(TPixel) == 2) {
      for (int x = 0; x < chunk::kPixels; x += 2) {
        const std::uint64_t pairs =
            greens.of[bytes[3 * x + 1]] | std::uint64_t{greens.of[bytes[3 * x + 4]]} << 32;
        std::memcpy(upper + 2 * (first + x), &pairs, sizeof pairs);
        std::memcpy(lower + 2 * (first + x), &pairs, sizeof pairs);
      }
    } else {
      for (int x = 0; x < chunk::kPixels; ++x) {
        const std::uint64_t pair = greens.of[bytes[3 * x + 1]];
        std::memcpy(upper + 2 * (first + x), &pair, sizeof pair);
        std::memcpy(lower + 2 * (first + x), &pair, sizeof pair);
      }
    }
  }
}

template void StretchRowDoubledPortable(const std::uint8_t*, int, std::uint16_t*, std::uint16_t*,
                                        std::uint8_t*);
template void StretchRowDoubledPortable(const std::uint8_t*, int, std::uint32_t*, std::uint32_t*,
                                        std::uint8_t*);

}  // namespace simd
