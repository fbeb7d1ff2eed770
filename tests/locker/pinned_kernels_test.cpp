// A kernel set pinned on a whole saver reaches every routine of its frames, the display's own too:
// in a 24-bit window larger than the picture, the X11 framebuffer compares each row with the last
// frame's, and widens and enlarges what changed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "harness/kernels.h"
#include "harness/saver.h"
#include "platform/locker/locker_window_backend.h"
#include "simd/kernel_set.h"

// Last: its macros (None, KeyPress ...) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

using Runs = std::array<std::uint64_t, std::size(simd::kAllKernelSets)>;

Runs KernelRunsNow() {
  Runs runs{};
  for (simd::TKernelSet set : simd::kAllKernelSets) {
    runs[static_cast<std::size_t>(set)] = simd::KernelRuns(set);
  }
  return runs;
}

TEST(PinnedKernelSet, EveryRoutineOfAFrameRunsThePinnedSet) {
  ::Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "run under run_on_xvfb.sh";
  ASSERT_EQ(DefaultDepth(display, DefaultScreen(display)), 24);
  const ::Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1000, 750, 0, 0, 0);
  XMapWindow(display, window);
  XSync(display, False);
  {
    harness::Saver<platform::locker::TLockerWindowBackend> saver(
        std::make_unique<platform::locker::TLockerWindowBackend>(std::to_string(window)));
    saver.Show();
    saver.Tick();  // the framebuffer's image and its scaler made, under the saver's own choice
    for (simd::TKernelSet set : simd::kAllKernelSets) {
      if (!simd::CanRun(set)) continue;
      SCOPED_TRACE(simd::KernelSetName(set));
      harness::PinKernelSet(*saver.form, set);
      const Runs before = KernelRunsNow();
      saver.Tick();
      const Runs after = KernelRunsNow();
      for (simd::TKernelSet other : simd::kAllKernelSets) {
        const auto i = static_cast<std::size_t>(other);
        if (other == set) {
          // At least the step, the glow, a stretch for each of the 300 rows and a comparison for
          // each of the 600 picture rows.
          EXPECT_GE(after[i] - before[i], 2U + 300U + 600U);
        } else {
          EXPECT_EQ(after[i] - before[i], 0U) << simd::KernelSetName(other) << " ran too";
        }
      }
    }
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}

}  // namespace
