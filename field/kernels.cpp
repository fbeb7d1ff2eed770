#include "field/kernels.h"

namespace field {

platform::TKernelSet KernelsFor(const TCellField& field) {
  const bool fits = field.CellChannel >= 0 && field.CellChannel < kBytesPerPixel;
  return fits && platform::CanRun(field.Kernels) ? field.Kernels : platform::TKernelSet::Plain;
}

}  // namespace field
