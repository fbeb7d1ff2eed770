// The mode guardian's decision, once the saver is gone, whether the screen is still as the saver
// left it and so to be given back, or the user's.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/x11/x11_screen_setting.h"

namespace platform::x11 {
namespace {

// Everything but the arguments is fixed, so two settings built here differ only in size, mode or
// rotation. The second entry stays at mode 0 with an empty list.
TScreenSetting Screen(int width, int height, unsigned long mode, unsigned modeWidth,
                      unsigned modeHeight, unsigned rotation = 1) {
  return {
      width,
      height,
      338,
      270,
      {{0x40, mode, 0, 0, modeWidth, modeHeight, rotation, {0x4e}}, {0x41, 0, 0, 0, 0, 0, 1, {}}}};
}

TEST(ModeGuardian, RestoresOnlyTheScreenAsTheSaverLeftIt) {
  const TScreenSetting former = Screen(1280, 1024, 0x60, 1280, 1024);
  const TScreenSetting saver = Screen(800, 600, 0x68, 800, 600);
  struct Case {
    std::string name;
    // Empty when the switch was never reported. The decision then rests on the wanted size and the
    // former setting: 800 x 600 at rotation 1 is restored, 1024 x 768 or rotation 2 is not.
    std::optional<TScreenSetting> taken;
    TScreenSetting now;
    bool restore;
  };
  // With a reported setting, equal size is not enough: mode 0x69 at 800 x 600 is kept as the
  // user's, because the saver took 0x68.
  const Case cases[] = {
      {"killed after the switch", saver, saver, true},
      {"the saver gave it back itself", saver, former, false},
      {"the user chose another mode meanwhile", saver, Screen(640, 480, 0x70, 640, 480), false},
      {"the user chose the same size in another mode", saver, Screen(800, 600, 0x69, 800, 600),
       false},
      {"killed between the switch and its report", std::nullopt, saver, true},
      {"killed before any switch", std::nullopt, former, false},
      {"a mode of another size, not the saver's", std::nullopt, Screen(1024, 768, 0x64, 1024, 768),
       false},
      {"the saver's size but turned", std::nullopt, Screen(800, 600, 0x68, 800, 600, 2), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShouldRestore(former, c.taken, c.now, 800, 600), c.restore) << c.name;
  }
}

}  // namespace
}  // namespace platform::x11
