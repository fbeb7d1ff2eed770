// The ways out of the Windows saver that come from outside its input rules, on a real (Wine)
// 24-bit screen where the 16-bit mode and its undoing can be seen: the session ending, console
// control events, and an error raised inside a tick. Each ends the loop and gives the screen
// back before anything could end the process or cover the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "harness/saver.h"
#include "platform/framework/errors.h"
#include "platform/win32/console_control.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/win32_display.h"
#include "platform/win32/windows_api.h"
#include "tests/wine/win32_screen.h"

namespace platform::win32 {
namespace {

class ExitPaths : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(depthBefore_, 16) << "run this on a screen that is not at 16 bits";
    backend_ = std::make_unique<TWin32Backend>();
    display_ = std::make_unique<TWin32Display>(*backend_, harness::SaverDisplayRequest());
    ASSERT_EQ(CurrentDepth(), 16);
    // The events of showing the window are not under test.
    TEvent ignored;
    while (backend_->WaitEvent(ignored, 200)) {
    }
  }

  // Whether an event comes within `ms`, and which.
  bool Next(TEvent& event, DWORD ms = 1000) { return backend_->WaitEvent(event, ms); }

  const int depthBefore_ = CurrentDepth();
  std::unique_ptr<TWin32Backend> backend_;
  std::unique_ptr<TWin32Display> display_;
};

TEST_F(ExitPaths, SessionEndGivesTheModeBackBeforeTheMessageReturns) {
  HWND window = display_->Window();
  TEvent event;
  // Asked whether the session may end: yes, and nothing changes yet.
  EXPECT_NE(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
  // An end that was called off after all.
  SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  EXPECT_EQ(CurrentDepth(), 16);
  EXPECT_FALSE(Next(event, 100));

  SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  // Windows may end the process from here on, so the mode is back already.
  EXPECT_EQ(CurrentDepth(), depthBefore_);
  ASSERT_TRUE(Next(event));
  EXPECT_EQ(event.Type, TEvent::Kind::Close);
  display_.reset();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(CurrentDepth(), depthBefore_);
}

struct ConsoleCase {
  const char* name;
  DWORD event;
  bool endsTheProcess;  // Windows ends the process once the handler returns
};
void PrintTo(const ConsoleCase& c, std::ostream* out) {
  *out << c.name;
}

class ConsoleEvents : public ExitPaths, public testing::WithParamInterface<ConsoleCase> {};

TEST_P(ConsoleEvents, EndTheLoopAndHoldTheProcessUntilTheScreenIsBack) {
  const ConsoleCase& c = GetParam();
  std::atomic<bool> returned{false};
  BOOL handled = FALSE;
  int depthOnReturn = 0;
  // As Windows does: the handler runs on a thread of its own.
  std::thread windows([&] {
    handled = TConsoleControl::OnEvent(c.event);
    depthOnReturn = CurrentDepth();
    returned = true;
  });
  TEvent event;
  EXPECT_TRUE(Next(event) && event.Type == TEvent::Kind::Close) << "no close for the event";
  if (c.endsTheProcess) {
    Sleep(200);
    EXPECT_FALSE(returned) << "the process could end with the screen still taken";
    display_.reset();
    backend_.reset();
  } else {
    for (int i = 0; i < 1000 && !returned; ++i) Sleep(10);  // ample on a loaded machine
    EXPECT_TRUE(returned) << "the handler holds up an event that does not end the process";
  }
  windows.join();
  EXPECT_TRUE(handled);
  if (c.endsTheProcess) {
    EXPECT_EQ(depthOnReturn, depthBefore_);
  }
}

INSTANTIATE_TEST_SUITE_P(Events, ConsoleEvents,
                         testing::Values(ConsoleCase{"CtrlC", CTRL_C_EVENT, false},
                                         ConsoleCase{"CtrlBreak", CTRL_BREAK_EVENT, false},
                                         ConsoleCase{"ConsoleClosed", CTRL_CLOSE_EVENT, true},
                                         ConsoleCase{"LogOff", CTRL_LOGOFF_EVENT, true},
                                         ConsoleCase{"ShutDown", CTRL_SHUTDOWN_EVENT, true}),
                         [](const testing::TestParamInfo<ConsoleCase>& p) {
                           return std::string(p.param.name);
                         });

// --- an error inside a tick, through the whole saver ---

// The real display, except that its third flip fails as a lost device would.
class ThirdFlipFails : public TDisplayDevice {
 public:
  explicit ThirdFlipFails(std::unique_ptr<TWin32Display> real) : real_(std::move(real)) {}
  TSurfaceMemory BackSurface() override { return real_->BackSurface(); }
  TRect TextOut(const TSurfaceMemory& surface, int x, int y, std::string_view text,
                const TFont& font, TColor brush) override {
    return real_->TextOut(surface, x, y, text, font, brush);
  }
  void ReleaseCanvas() override { real_->ReleaseCanvas(); }
  void Flip(simd::TKernelSet kernels) override {
    if (++flips_ == 3) throw EPlatformError("the display was lost");
    real_->Flip(kernels);
  }

 private:
  std::unique_ptr<TWin32Display> real_;
  int flips_ = 0;
};

class ThirdFlipFailsBackend : public TWin32Backend {
 public:
  std::unique_ptr<TDisplayDevice> OpenDisplay(const TDisplayRequest& request) override {
    auto real = std::make_unique<TWin32Display>(*this, request);
    window = real->Window();
    depthShown = CurrentDepth();
    return std::make_unique<ThirdFlipFails>(std::move(real));
  }
  std::atomic<HWND> window = nullptr;  // read by the box's watch
  int depthShown = 0;
};

// Waits on a thread of its own for the error box (a message box is modal: it would hold the test
// up), notes what the screen is like while it shows, and presses its OK button.
class ErrorBoxWatch {
 public:
  explicit ErrorBoxWatch(const ThirdFlipFailsBackend& backend)
      : thread_([this, &backend] { Watch(backend); }) {}
  ~ErrorBoxWatch() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  bool seen = false;
  int depth = 0;
  bool saverWindowLeft = false;
  std::vector<std::wstring> texts;

 private:
  void Watch(const ThirdFlipFailsBackend& backend) {
    for (int i = 0; i < 3000 && !seen; ++i) {
      HWND box = FindWindowW(L"#32770", L"Quorvane Screensaver");
      if (!box) {
        Sleep(10);
        continue;
      }
      seen = true;
      depth = CurrentDepth();
      const HWND saver = backend.window;
      saverWindowLeft = saver && IsWindow(saver);
      EnumChildWindows(box, &ErrorBoxWatch::Collect, reinterpret_cast<LPARAM>(&texts));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  }
  static BOOL CALLBACK Collect(HWND child, LPARAM texts) {
    wchar_t text[256] = {};
    GetWindowTextW(child, text, 256);
    reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
    return TRUE;
  }

  std::thread thread_;
};

TEST(ErrorInsideATick, IsShownInTheErrorBoxAfterTheModeIsGivenBack) {
  const int depthBefore = CurrentDepth();
  ASSERT_NE(depthBefore, 16) << "run this on a screen that is not at 16 bits";
  harness::Saver<ThirdFlipFailsBackend> saver(std::make_unique<ThirdFlipFailsBackend>());
  ThirdFlipFailsBackend& failing = *saver.backend;

  ErrorBoxWatch box(failing);
  EXPECT_EQ(saver.app.Run(), 1);
  box.Join();

  EXPECT_EQ(failing.depthShown, 16);
  ASSERT_TRUE(box.seen) << "no error box";
  EXPECT_EQ(box.depth, depthBefore) << "the box came while the screen was still taken";
  EXPECT_FALSE(box.saverWindowLeft) << "the box came while the saver's window was still up";
  EXPECT_NE(std::find(box.texts.begin(), box.texts.end(), L"the display was lost"),
            box.texts.end());
  EXPECT_EQ(CurrentDepth(), depthBefore);
}

}  // namespace
}  // namespace platform::win32
