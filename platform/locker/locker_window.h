// The window that a screen locker hands its saver in XSCREENSAVER_WINDOW (xscreensaver for its
// hacks, XSecureLock for the program in XSECURELOCK_SAVER). With it the saver draws into that
// window instead of taking the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::locker {

inline constexpr const char* kLockerWindowVariable = "XSCREENSAVER_WINDOW";

// The window id as the lockers write it: decimal, or hexadecimal after "0x" / "0X". Empty for
// anything else: an empty text, a sign, spaces, other characters, zero, or a value beyond 32 bits
// (X ids have 29).
std::optional<std::uint32_t> ParseLockerWindow(std::string_view text);

}  // namespace platform::locker
