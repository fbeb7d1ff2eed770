// Changed pieces of a row: the choice of kernel.
#include "simd/changed_pieces.h"

#include "simd/changed_pieces_kernels.h"

namespace simd {

void TakeChangedPieces(TKernelSet kernels, const std::uint16_t* in, std::uint16_t* last, int count,
                       std::uint8_t* changed) {
  RunKernel(
      kernels, [&] { TakeChangedPiecesPlain(in, last, count, changed); },
      [&] { TakeChangedPiecesPortable(in, last, count, changed); },
      [&] { TakeChangedPiecesAvx2(in, last, count, changed); });
}

}  // namespace simd
