// The fast libFuzzer target: every rule of the session checked, each tick only stepping the
// field, so that a CI minute tries tens of thousands of inputs.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RunSession(data, size, fuzz::TTickWork::StepOnly);
  return 0;
}
