// The slow libFuzzer target: the same session with the form's whole tick, each frame glowed,
// composed and shown, for the sanitizers to watch the drawing under any input.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RunSession(data, size, fuzz::TTickWork::WholeFrame);
  return 0;
}
