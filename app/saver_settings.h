// The effect's fixed settings. There is no configuration: these are the only values in use.
#pragma once

#include <cstdint>

namespace app {

struct TSaverSettings {
  bool WaitVBlank = false;       // presenting waits for the vertical blank
  bool UseFlip = false;          // presenting by page flipping
  bool UseRetainedMode = false;  // 3-D retained mode
  std::uint8_t CellChannel = 1;  // the byte of each pixel that holds the cells (green)
};

inline constexpr TSaverSettings kSaverSettings{};

}  // namespace app
