/*
 * Converts text in two passes, measuring first and then filling a string of exactly that length.
 */
#include "platform/win32/wide_text.h"

#include "platform/win32/windows_api.h"

namespace platform::win32 {

std::wstring Widen(std::string_view utf8) {
  // MultiByteToWideChar fails on a size of zero.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

}  // namespace platform::win32
