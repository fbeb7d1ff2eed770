// The Win32 display's start-up on a real (Wine) display, each step made to fail in turn as the
// system would: what the user is told, and that the mode, the window and its class are given
// back. The GDI objects' owners are checked on their own: Wine keeps no count of a process's GDI
// objects to look at from outside.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework/errors.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/win32_error.h"
#include "platform/win32/win32_owners.h"
#include "platform/win32/windows_api.h"
#include "tests/wine/win32_screen.h"

namespace platform::win32 {
namespace {

using Step = TWin32DisplayStep;

constexpr const wchar_t* kWindowClass = L"QuorvaneScreensaverWindow";

// What a display leaves behind in this process: the depth it sees, a window of the saver's
// class, and the class itself.
struct Leftovers {
  int depth = 0;
  bool window = false;
  bool windowClass = false;
  bool operator==(const Leftovers&) const = default;
};

void PrintTo(const Leftovers& l, std::ostream* out) {
  *out << "depth " << l.depth << (l.window ? ", a window" : "")
       << (l.windowClass ? ", the class" : "");
}

Leftovers Look() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  return {CurrentDepth(), FindWindowW(kWindowClass, nullptr) != nullptr,
          GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClass, &windowClass) != FALSE};
}

// The step's name and the call, then the system's text for the error, and nothing else.
void ExpectNamedWithReason(const std::string& message, const std::string& start) {
  EXPECT_EQ(message.rfind(start + ", ", 0), 0u) << message;
  EXPECT_GT(message.size(), start.size() + 3) << message;
  EXPECT_EQ(message.back(), ')') << message;
}

TEST(Win32DisplayStart, EachFailedStepIsNamedWithTheSystemsReasonAndLeavesNothingBehind) {
  ASSERT_NE(CurrentDepth(), 16) << "run this on a screen that is not at 16 bits";
  TWin32Backend backend;
  const Leftovers before = Look();
  const struct {
    Step step;
    DWORD error;
    std::string start;
    bool afterSwitch;
  } cases[] = {
      {Step::GetScreenDc, ERROR_NOT_ENOUGH_MEMORY, "cannot reach the screen (GetDC: error 8",
       false},
      {Step::CreateSurfaceDc, ERROR_NOT_ENOUGH_MEMORY,
       "cannot create the back surface's device context (CreateCompatibleDC: error 8", false},
      {Step::CreateSurface, ERROR_NOT_ENOUGH_MEMORY,
       "cannot create the back surface (CreateDIBSection: error 8", false},
      {Step::SelectSurface, ERROR_INVALID_HANDLE,
       "cannot select the back surface into its device context (SelectObject: error 6", false},
      {Step::RegisterClass, ERROR_CLASS_ALREADY_EXISTS,
       "cannot register the window class (RegisterClassExW: error 1410", true},
      {Step::CreateWindow, ERROR_NOT_ENOUGH_MEMORY,
       "cannot create the window (CreateWindowExW: error 8", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    std::optional<int> depthAtFailure;
    const TFaultPoints<Step> faults([&](Step at) {
      if (at != c.step) return false;
      depthAtFailure = CurrentDepth();
      SetLastError(c.error);
      return true;
    });
    try {
      TWin32Display display(backend, harness::SaverDisplayRequest(), faults);
      ADD_FAILURE() << "the display opened";
    } catch (const EDisplayModeRefused& error) {
      ADD_FAILURE() << "a failed step reported as a refused mode: " << error.what();
    } catch (const EPlatformError& error) {
      ExpectNamedWithReason(error.what(), c.start);
    }
    ASSERT_TRUE(depthAtFailure.has_value());
    EXPECT_EQ(*depthAtFailure, c.afterSwitch ? 16 : before.depth);
    EXPECT_EQ(Look(), before);
  }
}

// A throw once the window is made and the mode switched still gives back both.
TEST(Win32DisplayStart, AThrowAfterTheWindowIsMadeGivesTheWindowAndTheModeBack) {
  TWin32Backend backend;
  const Leftovers before = Look();
  std::optional<Leftovers> atThrow;
  const TFaultPoints<Step> faults([&](Step at) {
    if (at != Step::ShowWindow) return false;
    atThrow = Look();
    throw std::runtime_error("thrown by the test");
  });
  EXPECT_THROW(TWin32Display(backend, harness::SaverDisplayRequest(), faults), std::runtime_error);
  ASSERT_TRUE(atThrow.has_value());
  EXPECT_EQ(*atThrow, (Leftovers{16, true, true}));
  EXPECT_EQ(Look(), before);
}

// Every switch refused: the desktop as it is, at its own depth, and nothing left when it closes.
TEST(Win32DisplayStart, RefusedModesLeaveTheDesktopAsItIs) {
  TWin32Backend backend;
  const Leftovers before = Look();
  const TFaultPoints<Step> faults([](Step at) {
    if (at != Step::SwitchMode) return false;
    SetLastError(ERROR_NOT_SUPPORTED);
    return true;
  });
  std::optional<TWin32Display> display;
  display.emplace(backend, harness::SaverDisplayRequest(), faults);
  EXPECT_EQ(display->Mode(), TScreenMode::Desktop);
  EXPECT_EQ(Look(), (Leftovers{before.depth, true, true}));
  display.reset();
  EXPECT_EQ(Look(), before);
}

TEST(Win32Failure, NamesTheCallTheCodeAndTheSystemsTextOrThatThereWasNone) {
  ExpectNamedWithReason(Win32Failure("cannot do it", "DoIt", ERROR_ACCESS_DENIED),
                        "cannot do it (DoIt: error 5");
  EXPECT_EQ(Win32Failure("cannot do it", "DoIt", 0),
            "cannot do it (DoIt: the system gave no reason)");
}

// The surface's owners: the selection puts the DC's own bitmap back, then the DC and the bitmap
// are deleted.
TEST(Win32Owners, GiveBackTheDcAndTheBitmapWithTheSelectionUndoneFirst) {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  {
    const TGdiObject<HBITMAP> ownedBitmap(CreateBitmap(8, 8, 1, 32, nullptr));
    const TMemoryDc ownedDc(CreateCompatibleDC(nullptr));
    dc = ownedDc.get();
    bitmap = ownedBitmap.get();
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(bitmap, nullptr);
    const HGDIOBJ own = GetCurrentObject(dc, OBJ_BITMAP);
    {
      TSelection selection;
      ASSERT_TRUE(selection.Select(dc, bitmap));
      EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), own);
  }
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(GetObjectType(bitmap), 0u);
}

}  // namespace
}  // namespace platform::win32
