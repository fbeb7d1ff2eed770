/*
 * Keeps CellChannel within the AVX2 kernels' per-channel tables: channel 3, say, gets Plain.
 */
#include "field/kernels.h"

namespace field {

simd::TKernelSet KernelsFor(const TCellField& field) {
  const bool fits = field.CellChannel >= 0 && field.CellChannel < kBytesPerPixel;
  return fits ? field.Kernels : simd::TKernelSet::Plain;
}

}  // namespace field
