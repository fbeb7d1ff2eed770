// What the saver's form asks of its display, for tests that open a backend's display directly.
#pragma once

#include "app/fire.h"
#include "app/saver_settings.h"
#include "platform/framework/backend/display_request.h"

namespace harness {

inline platform::TDisplayRequest SaverDisplayRequest() {
  platform::TDisplayRequest request;
  request.Caption = app::kSaverTitle;
  request.Width = app::kDisplayMode.Width;
  request.Height = app::kDisplayMode.Height;
  request.BitCount = app::kDisplayMode.BitCount;
  return request;
}

}  // namespace harness
