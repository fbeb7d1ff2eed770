// The wait for the window manager to let go of an unmapped window, on a real X server (Xvfb, see
// ../sdl/run_on_xvfb.sh). A thread with a connection of its own plays the manager: it marks the
// window Normal in WM_STATE and withdraws it some time after the unmap, as a manager's event loop
// does. The window is destroyed as TSdlWindowDestroyer does, once the wait returns.
#include "platform/x11/x11_withdrawal.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

// Last: its macros (None, Status ...) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the manager takes to answer the unmap: long enough that a wait which does not wait is
// seen, well within the saver's limit.
constexpr int kAnswerMs = 100;

enum class TLetGo { MarkWithdrawn, RemoveProperty };

class X11WithdrawalTest : public testing::Test {
 protected:
  void SetUp() override {
    saver_ = XOpenDisplay(nullptr);
    ASSERT_NE(saver_, nullptr) << "run under run_on_xvfb.sh";
    manager_ = XOpenDisplay(nullptr);
    ASSERT_NE(manager_, nullptr);
    wmState_ = XInternAtom(manager_, "WM_STATE", False);
    XSync(manager_, False);
  }
  void TearDown() override {
    if (manager_ != nullptr) XCloseDisplay(manager_);
    if (saver_ != nullptr) XCloseDisplay(saver_);
  }

  // The saver's window, shown, and seen by the manager when `watched`.
  void ShowNewWindow(bool watched) {
    window_ = XCreateSimpleWindow(saver_, DefaultRootWindow(saver_), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(saver_, window_);
    XSync(saver_, False);
    if (watched) XSelectInput(manager_, window_, StructureNotifyMask);
  }

  // The manager's hold on the window, as ICCCM's WM_STATE: the state and no icon window.
  void MarkWindow(long state) const {
    const long value[2] = {state, 0};
    XChangeProperty(manager_, window_, wmState_, wmState_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), 2);
  }

  // Whether the window still exists, asked without a request that could fail.
  bool WindowExists(::Display* display) const {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    const bool found = std::find(children, children + count, window_) != children + count;
    if (children != nullptr) XFree(children);
    return found;
  }

  // The manager's side, on its own connection: waits for the unmap, takes kAnswerMs, then lets
  // go of the window if it is still there. False if it found the window already destroyed.
  bool AnswerTheUnmap(TLetGo how) const {
    const int fd = ConnectionNumber(manager_);
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    for (bool unmapped = false; !unmapped;) {
      while (!unmapped && XPending(manager_) > 0) {
        XEvent event;
        XNextEvent(manager_, &event);
        unmapped = event.type == UnmapNotify && event.xunmap.window == window_;
      }
      if (unmapped) break;
      if (Clock::now() > giveUp) {
        ADD_FAILURE() << "the manager never saw the window unmapped";
        return false;
      }
      pollfd readable{fd, POLLIN, 0};
      poll(&readable, 1, 100);
    }
    std::this_thread::sleep_for(milliseconds(kAnswerMs));
    if (!WindowExists(manager_)) return false;
    if (how == TLetGo::MarkWithdrawn) {
      MarkWindow(WithdrawnState);
    } else {
      XDeleteProperty(manager_, window_, wmState_);
    }
    XSync(manager_, False);
    return true;
  }

  // The saver's side: unmaps the window and waits as TSdlWindowDestroyer does; returns how long
  // the wait took, in milliseconds. The window is destroyed afterwards.
  template <class Wait>
  long long UnmapAndWait(Wait wait) {
    XUnmapWindow(saver_, window_);
    XSync(saver_, False);
    const auto start = Clock::now();
    wait(TX11Window{saver_, window_});
    const auto took = Clock::now() - start;
    XDestroyWindow(saver_, window_);
    XSync(saver_, False);
    return std::chrono::duration_cast<milliseconds>(took).count();
  }

  ::Display* saver_ = nullptr;
  ::Display* manager_ = nullptr;
  ::Atom wmState_ = 0;
  ::Window window_ = 0;
};

// The window outlives the manager's work on it, however the manager lets go, and the wait ends
// when it does, not at the limit (which is long here, so that a slow machine's manager is still
// in time).
TEST_F(X11WithdrawalTest, TheWindowIsDestroyedOnlyOnceTheManagerLetsGoOfIt) {
  constexpr int kLimitMs = 5000;
  for (const TLetGo how : {TLetGo::MarkWithdrawn, TLetGo::RemoveProperty}) {
    SCOPED_TRACE(how == TLetGo::MarkWithdrawn ? "marked Withdrawn" : "WM_STATE removed");
    ShowNewWindow(/*watched=*/true);
    MarkWindow(NormalState);
    XSync(manager_, False);
    bool answered = false;
    std::thread manager([&] { answered = AnswerTheUnmap(how); });
    const long long took = UnmapAndWait([](TX11Window w) { WaitUntilWithdrawn(w, kLimitMs); });
    manager.join();
    EXPECT_TRUE(answered) << "the window was destroyed while the manager still held it, after "
                          << took << " ms";
    EXPECT_LT(took, kLimitMs) << "the wait ran to its limit though the manager let go";
  }
}

// A manager that never answers holds the saver up to the limit (500 ms) and no longer.
TEST_F(X11WithdrawalTest, AManagerThatNeverAnswersHoldsTheWindowUntilTheLimit) {
  ShowNewWindow(/*watched=*/false);
  MarkWindow(NormalState);
  XSync(manager_, False);
  const long long took = UnmapAndWait([](TX11Window w) { WaitUntilWithdrawn(w); });
  EXPECT_GE(took, 500) << "returned while the manager still held the window";
  // Generous: the bound is that the wait ends at all, not how punctually.
  EXPECT_LT(took, 500 + 2500) << "waited well past its limit";
}

// A window that no manager ever marked (none runs) is not waited for. The atom exists (SetUp
// names it), so this is the window's own property read, not the early return for a server
// where no manager ever ran.
TEST_F(X11WithdrawalTest, AWindowNoManagerMarkedIsNotWaitedFor) {
  constexpr int kLimitMs = 5000;
  ShowNewWindow(/*watched=*/false);
  const long long took = UnmapAndWait([](TX11Window w) { WaitUntilWithdrawn(w, kLimitMs); });
  EXPECT_LT(took, kLimitMs) << "waited for a manager that never held the window";
}

}  // namespace
}  // namespace platform::x11
