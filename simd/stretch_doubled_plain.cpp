// Doubled stretch, plain kernel (simd/stretch_doubled.h): pixel by pixel, any width.
#include <algorithm>

#include "simd/pixel_565.h"
#include "simd/pixel_chunks.h"
#include "simd/stretch_doubled_kernels.h"

namespace simd {

template <class TPixel>
void StretchRowDoubledPlain(const std::uint8_t* in, int width, TPixel* upper, TPixel* lower,
                            std::uint8_t* blackOnSurface) {
  const int chunks = chunk::Count(width);
  // A row narrower than 32 pixels is one short chunk; in wider rows each chunk is a full 32.
  const int pixels = std::min(width, chunk::kPixels);
  for (int i = 0; i < chunks; ++i) {
    // At width 40 the two chunks start at 0 and 8, so pixels 8 to 31 are covered twice.
    const int first = chunk::Start(i, width);
    const std::uint8_t* bytes = in + 3 * first;
    const bool black =
        std::all_of(bytes, bytes + 3 * pixels, [](std::uint8_t b) { return b == 0; });
    // A black chunk whose flag is clear must still be written, to erase what the surface shows.
    if (black && blackOnSurface[i] != 0) continue;
    for (int x = first; x < first + pixels; ++x) {
      const TPixel pixel = SurfacePixel<TPixel>(To565(in[3 * x + 2], in[3 * x + 1], in[3 * x]));
      upper[2 * x] = upper[2 * x + 1] = pixel;
      lower[2 * x] = lower[2 * x + 1] = pixel;
    }
    // The skipped case above needs no store, as its flag is already set.
    blackOnSurface[i] = black;
  }
}

template void StretchRowDoubledPlain(const std::uint8_t*, int, std::uint16_t*, std::uint16_t*,
                                     std::uint8_t*);
template void StretchRowDoubledPlain(const std::uint8_t*, int, std::uint32_t*, std::uint32_t*,
                                     std::uint8_t*);

}  // namespace simd
