// The saver and the console display's power state: while Windows reports the display off the
// frame timer makes no frames, as while the saver is not the active application; frames come
// again when the display is back, and input ends the saver all along.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "harness/saver.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {
namespace {

// GUID_CONSOLE_DISPLAY_STATE and its values.
constexpr GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
constexpr DWORD kOff = 0;
constexpr DWORD kOn = 1;
constexpr DWORD kDimmed = 2;

// The backend with its queue in sight, so that a test can hand the application exactly what a
// message brought.
class TInspectedBackend : public TWin32Backend {
 public:
  using TWin32Backend::Pending;
};

class DisplayPower : public testing::Test {
 protected:
  void SetUp() override {
    saver_.Show();
    window_ = FindWindowW(nullptr, L"Quorvane Screensaver");
    ASSERT_NE(window_, nullptr);
    // What showing the window brings (activation, the pointer's place) arrives meanwhile.
    const DWORD start = timeGetTime();
    while (timeGetTime() - start < 300) saver_.app.HandleMessage();
  }

  // As Windows sends it: the setting's GUID and a DWORD of data.
  LRESULT SendDisplayState(const GUID& setting, DWORD state) {
    struct {
      POWERBROADCAST_SETTING header;
      BYTE rest[sizeof(DWORD)];
    } message{};
    message.header.PowerSetting = setting;
    message.header.DataLength = sizeof(DWORD);
    std::memcpy(message.header.Data, &state, sizeof(state));
    const LRESULT result = SendMessageW(window_, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                                        reinterpret_cast<LPARAM>(&message.header));
    Settle();
    return result;
  }

  // The application takes what the messages sent so far brought, as its loop would.
  void Settle() {
    while (!saver_.backend->Pending().empty()) saver_.app.HandleMessage();
  }

  // Frames made while the application runs its idle passes for `ms`, as its loop does when no
  // message comes: a frame is due every 33 ms.
  int FramesIn(DWORD ms) {
    const int before = saver_.form->FrameCount;
    const DWORD start = timeGetTime();
    while (timeGetTime() - start < ms) {
      ::Sleep(5);
      saver_.app.Idle();
    }
    return saver_.form->FrameCount - before;
  }

  harness::Saver<TInspectedBackend> saver_{std::make_unique<TInspectedBackend>()};
  HWND window_ = nullptr;
};

TEST_F(DisplayPower, FramesStopWhileTheDisplayIsOffAndComeBackWithIt) {
  ASSERT_GT(FramesIn(400), 5) << "no frames to begin with";

  EXPECT_EQ(SendDisplayState(kConsoleDisplayState, kOff), TRUE);
  EXPECT_FALSE(saver_.app.Active());
  EXPECT_EQ(FramesIn(400), 0) << "frames made while the display is off";

  // Dimmed still shows the picture; so does on.
  for (const DWORD state : {kDimmed, kOn}) {
    SendDisplayState(kConsoleDisplayState, kOff);
    SendDisplayState(kConsoleDisplayState, state);
    EXPECT_TRUE(saver_.app.Active()) << "state " << state;
    EXPECT_GT(FramesIn(400), 5) << "no frames after state " << state;
  }

  // Another power setting says nothing about the display.
  const GUID otherSetting = {
      0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};
  SendDisplayState(otherSetting, kOff);
  EXPECT_TRUE(saver_.app.Active());
}

TEST_F(DisplayPower, TheDisplayBackOnDoesNotOverrideAnInactiveApplication) {
  SendDisplayState(kConsoleDisplayState, kOff);
  SendMessageW(window_, WM_ACTIVATEAPP, FALSE, 0);
  Settle();
  SendDisplayState(kConsoleDisplayState, kOn);
  EXPECT_FALSE(saver_.app.Active());
  EXPECT_EQ(FramesIn(200), 0);
  SendMessageW(window_, WM_ACTIVATEAPP, TRUE, 0);
  Settle();
  EXPECT_TRUE(saver_.app.Active());
}

TEST_F(DisplayPower, AKeyEndsTheSaverWhileTheDisplayIsOff) {
  ASSERT_GT(FramesIn(600), 12) << "the warm-up did not pass";
  ASSERT_TRUE(saver_.form->ExitArmed);
  SendDisplayState(kConsoleDisplayState, kOff);
  PostMessageW(window_, WM_CHAR, L'q', 0);
  saver_.app.HandleMessage();
  EXPECT_TRUE(saver_.app.Terminated());
}

}  // namespace
}  // namespace platform::win32
