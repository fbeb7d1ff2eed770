// The exit's choice of what to give back, for each way the layout can have changed meanwhile.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/win32/mode_restore_rule.h"

namespace platform::win32 {
namespace {

constexpr TDeviceMode kSaverMode{800, 600, 16};

struct RestoreCase {
  const char* name;
  std::optional<TDeviceMode> set;
  std::optional<TDeviceNow> now;
  TRestoreChoice expected;
};
void PrintTo(const RestoreCase& c, std::ostream* out) {
  *out << c.name;
}

class ModeRestoreRule : public testing::TestWithParam<RestoreCase> {};

TEST_P(ModeRestoreRule, GivesBackOnlyTheSaversOwnModeWhereItStillShows) {
  const RestoreCase& c = GetParam();
  EXPECT_EQ(ChooseRestore(c.set, c.now), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModeRestoreRule,
    testing::Values(
        RestoreCase{"still_the_savers_mode", kSaverMode, TDeviceNow{kSaverMode, 800, 600},
                    TRestoreChoice::Restore},
        RestoreCase{"nothing_switched", std::nullopt, TDeviceNow{{1280, 1024, 32}, 1280, 1024},
                    TRestoreChoice::NothingSwitched},
        RestoreCase{"nothing_switched_device_gone", std::nullopt, std::nullopt,
                    TRestoreChoice::NothingSwitched},
        RestoreCase{"device_gone", kSaverMode, std::nullopt, TRestoreChoice::DeviceGone},
        RestoreCase{"another_size_set", kSaverMode, TDeviceNow{{1024, 768, 16}, 1024, 768},
                    TRestoreChoice::ChangedByOthers},
        RestoreCase{"another_depth_set", kSaverMode, TDeviceNow{{800, 600, 32}, 800, 600},
                    TRestoreChoice::ChangedByOthers},
        // The driver still reports the saver's mode, but the monitor already shows another.
        RestoreCase{"report_lags_the_monitor", kSaverMode, TDeviceNow{kSaverMode, 1024, 768},
                    TRestoreChoice::ChangedByOthers},
        RestoreCase{"height_alone_differs", kSaverMode, TDeviceNow{{800, 480, 16}, 800, 480},
                    TRestoreChoice::ChangedByOthers},
        // The saver kept the depth and switched the size alone.
        RestoreCase{"current_depth_switch_kept", TDeviceMode{800, 600, 32},
                    TDeviceNow{{800, 600, 32}, 800, 600}, TRestoreChoice::Restore}),
    [](const testing::TestParamInfo<RestoreCase>& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace platform::win32
