// The locker window's backend on a real X server (Xvfb, see ../sdl/run_on_xvfb.sh), which must
// leave no connection or signal route behind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/framework/errors.h"
#include "platform/locker/locker_window_backend.h"

// Last: its macros (None, KeyPress ...) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace platform::locker {
namespace {

int OpenFiles() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

bool SigTermHasItsDefaultAction() {
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  return now.sa_handler == SIG_DFL;
}

// The locker window's backend gives back its connection and its signal route whichever way it
// ends: refused at start, or after a life in a window of the test's own.
TEST(LockerWindowStart, LeavesNoConnectionAndNoSignalRouteBehind) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under run_on_xvfb.sh";
  ::Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const ::Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 320, 240, 0, 0, 0);
  XSync(display, False);
  const int files = OpenFiles();
  ASSERT_TRUE(SigTermHasItsDefaultAction());

  EXPECT_THROW(TLockerWindowBackend("0x7ffffff0"), EPlatformError);  // names no window
  EXPECT_EQ(OpenFiles(), files);
  EXPECT_TRUE(SigTermHasItsDefaultAction());

  {
    TLockerWindowBackend backend(std::to_string(window));
    EXPECT_GT(OpenFiles(), files);  // the connection and the signal pipe
    EXPECT_FALSE(SigTermHasItsDefaultAction());
  }
  EXPECT_EQ(OpenFiles(), files);
  EXPECT_TRUE(SigTermHasItsDefaultAction());
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

}  // namespace
}  // namespace platform::locker
