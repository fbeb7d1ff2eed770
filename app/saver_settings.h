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

// The display mode the saver asks for, exactly first; its back surface, on which each frame is
// composed, has this size whatever mode is taken.
struct TDisplayMode {
  int Width;
  int Height;
  int BitCount;
};
inline constexpr TDisplayMode kDisplayMode{.Width = 800, .Height = 600, .BitCount = 16};

// Frames shown before input may end the saver: the exit is armed at the start of the tick after
// them, the twelfth.
inline constexpr std::int32_t kWarmUpFrames = 11;
// A pointer move ends the saver when it goes further than this many pixels, across plus down,
// from the previous pointer event.
inline constexpr std::int64_t kPointerMoveThreshold = 4;

// Every backend presents a frame by copying the back surface to the screen at once: no page
// flipping, no wait for the vertical blank, no 3-D mode. The settings say so, and may not say
// otherwise while no backend can do it.
static_assert(!kSaverSettings.WaitVBlank && !kSaverSettings.UseFlip &&
                  !kSaverSettings.UseRetainedMode,
              "no backend can wait for the vertical blank, flip pages or use retained mode");

}  // namespace app
