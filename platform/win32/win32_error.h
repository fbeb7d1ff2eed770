// The text of a failed Win32 call for the user: what failed, the call, and the system's reason.
#pragma once

#include <string>
#include <string_view>

#include "platform/framework/errors.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

// The system's own text for an error code, in UTF-8, without its closing full stop and line
// break; empty when it has none.
inline std::string SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring wide(buffer != nullptr ? buffer : L"", length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' ||
                           wide.back() == L'.')) {
    wide.pop_back();
  }
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), bytes, nullptr, nullptr);
  return text;
}

// "what (call: error N, the system's text)"; a call that failed without setting an error (some
// GDI calls do) says so.
inline std::string Win32Failure(std::string_view what, std::string_view call, DWORD error) {
  std::string text(what);
  text += " (";
  text += call;
  if (error == 0) {
    text += ": the system gave no reason)";
    return text;
  }
  text += ": error " + std::to_string(error);
  const std::string reason = SystemErrorText(error);
  if (!reason.empty()) text += ", " + reason;
  text += ")";
  return text;
}

// Raises the failure of the call just made. The thread's last error is read first, before any
// other call can change it.
[[noreturn]] inline void ThrowLastError(std::string_view what, std::string_view call) {
  const DWORD error = GetLastError();
  throw EPlatformError(Win32Failure(what, call, error));
}

}  // namespace platform::win32
