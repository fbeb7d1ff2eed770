// What giving the screen back puts back, at the saver's exit and in the mode guardian once the
// saver is gone: the saver's own switch, where it still applies, and nothing another program set.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/x11/x11_screen_setting.h"

namespace platform::x11 {
namespace {

constexpr unsigned long kPrimary = 0x40;  // a CRTC and its output
constexpr unsigned long kPrimaryOutput = 0x4e;
constexpr unsigned long kSecond = 0x41;
constexpr unsigned long kSecondOutput = 0x4f;

TCrtcSetting Lit(unsigned long crtc, unsigned long mode, int x, int y, unsigned width,
                 unsigned height, unsigned long output, unsigned rotation = 1) {
  return {crtc, mode, x, y, width, height, rotation, {output}};
}
TCrtcSetting Off(unsigned long crtc) {
  return {crtc, 0, 0, 0, 0, 0, 1, {}};
}

// A screen of `width` x `height` at 0.25 mm a pixel, the monitors of both outputs plugged in.
TScreenSetting Screen(int width, int height, TCrtcSetting primary, TCrtcSetting second,
                      std::vector<unsigned long> connected = {kPrimaryOutput, kSecondOutput}) {
  return {width, height, width / 4, height / 4, {primary, second}, std::move(connected)};
}

TEST(ScreenRestoration, GivesBackOnlyTheSaversOwnSwitchWhereItStillApplies) {
  const TCrtcSetting formerPrimary = Lit(kPrimary, 0x60, 0, 0, 1280, 1024, kPrimaryOutput);
  const TCrtcSetting saversPrimary = Lit(kPrimary, 0x68, 0, 0, 800, 600, kPrimaryOutput);
  const TCrtcSetting second = Lit(kSecond, 0x64, 800, 0, 1024, 768, kSecondOutput);
  const TScreenSetting former = Screen(1280, 1024, formerPrimary, Off(kSecond));
  const TScreenSetting saver = Screen(800, 600, saversPrimary, Off(kSecond));
  struct Case {
    std::string name;
    std::optional<TScreenSetting> taken;
    TScreenSetting now;
    bool restores;
    int width = 0;  // the screen's size afterwards, where it restores
    int height = 0;
  };
  const Case cases[] = {
      {"killed after the switch", saver, saver, true, 1280, 1024},
      {"the saver gave it back itself", saver, former, false},
      {"another mode set meanwhile", saver,
       Screen(640, 480, Lit(kPrimary, 0x70, 0, 0, 640, 480, kPrimaryOutput), Off(kSecond)), false},
      {"the same size set meanwhile, in another mode", saver,
       Screen(800, 600, Lit(kPrimary, 0x69, 0, 0, 800, 600, kPrimaryOutput), Off(kSecond)), false},
      {"the saver's monitor moved meanwhile", saver,
       Screen(1824, 768, Lit(kPrimary, 0x68, 1024, 0, 800, 600, kPrimaryOutput),
              Lit(kSecond, 0x64, 0, 0, 1024, 768, kSecondOutput)),
       false},
      {"the saver's monitor turned off meanwhile", saver,
       Screen(1024, 768, Off(kPrimary), Lit(kSecond, 0x64, 0, 0, 1024, 768, kSecondOutput)), false},
      {"the saver's monitor unplugged, its CRTC still lit", saver,
       Screen(800, 600, saversPrimary, Off(kSecond), {kSecondOutput}), false},
      {"the saver's CRTC gone with its output",
       saver,
       {1024, 768, 256, 192, {Lit(kSecond, 0x64, 0, 0, 1024, 768, kSecondOutput)}, {}},
       false},
      // The new monitor stays where it was put, and the screen grows to hold both.
      {"a monitor turned on meanwhile", saver, Screen(1824, 768, saversPrimary, second), true, 1824,
       1024},
      {"killed between the switch and its report", std::nullopt, saver, true, 1280, 1024},
      {"killed before any switch", std::nullopt, former, false},
      {"unreported, a mode of another size", std::nullopt,
       Screen(1024, 768, Lit(kPrimary, 0x64, 0, 0, 1024, 768, kPrimaryOutput), Off(kSecond)),
       false},
      {"unreported, the saver's size but turned", std::nullopt,
       Screen(800, 600, Lit(kPrimary, 0x68, 0, 0, 800, 600, kPrimaryOutput, 2), Off(kSecond)),
       false},
      {"unreported, a monitor turned on meanwhile", std::nullopt,
       Screen(1824, 768, saversPrimary, second), true, 1824, 1024},
  };
  for (const Case& c : cases) {
    const TRestoration restoration = RestorationOf(former, c.taken, c.now, 800, 600);
    if (!c.restores) {
      EXPECT_TRUE(restoration.Empty()) << c.name;
      continue;
    }
    EXPECT_EQ(restoration.Crtcs, std::vector<TCrtcSetting>{formerPrimary}) << c.name;
    EXPECT_EQ(restoration.Width, c.width) << c.name;
    EXPECT_EQ(restoration.Height, c.height) << c.name;
    // At the density of the size it starts from: 0.25 mm a pixel here.
    EXPECT_EQ(restoration.MillimetreWidth, c.width / 4) << c.name;
    EXPECT_EQ(restoration.MillimetreHeight, c.height / 4) << c.name;
  }
}

// A second monitor lit before the saver started and unplugged while it ran is not the saver's:
// only the primary, which the saver switched, is given back.
TEST(ScreenRestoration, LeavesAMonitorThatWentAlone) {
  const TCrtcSetting formerPrimary = Lit(kPrimary, 0x60, 0, 0, 1280, 1024, kPrimaryOutput);
  const TCrtcSetting saversPrimary = Lit(kPrimary, 0x68, 0, 0, 800, 600, kPrimaryOutput);
  const TCrtcSetting second = Lit(kSecond, 0x64, 1280, 0, 1024, 768, kSecondOutput);
  const TScreenSetting former = Screen(2304, 1024, formerPrimary, second);
  const TScreenSetting taken = Screen(2304, 1024, saversPrimary, second);
  const TScreenSetting now = Screen(2304, 1024, saversPrimary, Off(kSecond), {kPrimaryOutput});
  const TRestoration restoration = RestorationOf(former, taken, now, 800, 600);
  EXPECT_EQ(restoration.Crtcs, std::vector<TCrtcSetting>{formerPrimary});
  EXPECT_EQ(restoration.Width, 2304);
  EXPECT_EQ(restoration.Height, 1024);
}

// The monitor the picture goes on: the primary output's, unless it was unplugged and another is
// still plugged in and lit (the dummy driver calls every output but its first unplugged).
TEST(PrimaryMonitor, IsThePrimaryOutputsWhilePluggedInElseTheFirstLitOneWithAMonitor) {
  const TCrtcSetting first = Lit(kPrimary, 0x60, 0, 0, 1280, 1024, kPrimaryOutput);
  const TCrtcSetting second = Lit(kSecond, 0x64, 1280, 0, 1024, 768, kSecondOutput);
  struct Case {
    std::string name;
    TScreenSetting screen;
    unsigned long primaryOutput;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {
      {"the primary output's", Screen(2304, 1024, first, second), kSecondOutput, 1},
      {"no primary output set", Screen(2304, 1024, first, second), 0, 0},
      {"the primary turned off", Screen(2304, 1024, Off(kPrimary), second), kPrimaryOutput, 1},
      {"the primary unplugged, still lit", Screen(2304, 1024, first, second, {kSecondOutput}),
       kPrimaryOutput, 1},
      {"nothing plugged in, the primary lit", Screen(2304, 1024, first, second, {}), kSecondOutput,
       1},
      {"nothing plugged in, no primary", Screen(2304, 1024, first, second, {}), 0, 0},
      {"nothing lit", Screen(2304, 1024, Off(kPrimary), Off(kSecond)), kPrimaryOutput,
       std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrimaryIndexOf(c.screen, c.primaryOutput), c.index) << c.name;
}

}  // namespace
}  // namespace platform::x11
