/*
 * Checks over a table which texts ParseLockerWindow reads as a window id and which it answers with
 * an empty optional.
 */
#include "platform/locker/locker_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct WindowIdCase {
  std::string text;
  std::optional<std::uint32_t> id;
};

TEST(LockerWindow, IdsAsTheLockersWriteThemAndNothingElse) {
  // Ids are 32 bits wide: 4294967295 is the largest taken, and 4294967296 must be refused, not
  // wrapped round to 0, which is itself refused.
  const WindowIdCase cases[] = {
      {"4194311", 4194311},    // xscreensaver: decimal
      {"0x400007", 0x400007},  // XSecureLock: hexadecimal
      {"0X1A", 0x1A},
      {"4294967295", 4294967295u},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"0x0", std::nullopt},
      {"0x", std::nullopt},
      {"-5", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"12x", std::nullopt},
      {"0x12g", std::nullopt},
      {"4294967296", std::nullopt},
      {"0x100000000", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const WindowIdCase& c : cases) {
    EXPECT_EQ(platform::locker::ParseLockerWindow(c.text), c.id) << "'" << c.text << "'";
  }
}

}  // namespace
