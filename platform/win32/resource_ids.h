// Resource identifiers shared by the resource script and the code.
#pragma once

#define QUORVANE_ICON_ID 1
#define QUORVANE_DESCRIPTION_ID 1

#ifndef RC_INVOKED
namespace platform::win32 {
// The icon that the window class and Explorer show.
inline constexpr int kIconId = QUORVANE_ICON_ID;
}  // namespace platform::win32
#endif
