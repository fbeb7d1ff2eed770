/*
 * Picks the exit's choice by testing for no switch first, then a missing device, then whether both
 * reported mode and monitor size match the switch.
 */
#include "platform/win32/mode_restore_rule.h"

namespace platform::win32 {

TRestoreChoice ChooseRestore(const std::optional<TDeviceMode>& set,
                             const std::optional<TDeviceNow>& now) {
  if (!set) return TRestoreChoice::NothingSwitched;
  if (!now) return TRestoreChoice::DeviceGone;
  const bool shownAsSet =
      now->Reported == *set && now->MonitorWidth == set->Width && now->MonitorHeight == set->Height;
  return shownAsSet ? TRestoreChoice::Restore : TRestoreChoice::ChangedByOthers;
}

}  // namespace platform::win32
