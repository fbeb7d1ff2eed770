// Changed pieces of a row: the choice of kernel.
#include "simd/changed_pieces.h"

#include "simd/changed_pieces_kernels.h"

namespace simd {

int TakeChangedPieces(TKernelSet kernels, const std::uint16_t* in, std::uint16_t* last, int count,
                      std::uint8_t* changed) {
  int found = 0;
  RunKernel(
      CanRun(kernels) ? kernels : TKernelSet::Portable,
      [&] { found = TakeChangedPiecesPlain(in, last, count, changed); },
      [&] { found = TakeChangedPiecesPortable(in, last, count, changed); },
      [&] { found = TakeChangedPiecesAvx2(in, last, count, changed); });
  return found;
}

}  // namespace simd
