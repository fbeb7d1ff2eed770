// The system's calls that the program makes itself: the pointer's display count and the clocks,
// as the Windows calls of the same names behave. Every backend answers them (TBackend); the
// program reaches them through TApplication::System.
#pragma once

#include <cstdint>

namespace platform {

class TSystemCalls {
 public:
  virtual ~TSystemCalls() = default;

  // The pointer's display count after the call, as the Windows call returns it.
  virtual int ShowCursor(bool show) = 0;
  // The multimedia millisecond clock (wraps after 2^32 ms).
  virtual std::uint32_t TimeGetTime() = 0;
  // The high-resolution counter; false where there is none.
  virtual bool QueryPerformanceCounter(std::int64_t& count) = 0;
  virtual std::uint32_t GetTickCount() = 0;
};

}  // namespace platform
