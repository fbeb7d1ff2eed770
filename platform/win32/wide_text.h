// UTF-8 to the UTF-16 that the wide Win32 calls take.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// Malformed sequences become U+FFFD, as Windows' own conversion does.
std::wstring Widen(std::string_view utf8);

}  // namespace platform::win32
