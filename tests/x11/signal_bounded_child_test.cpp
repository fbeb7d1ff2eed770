// Work run in a child until a termination signal: the work's end is waited for, and a signal
// ends the child with everything it forked, also work that never ends by itself.
#include "platform/x11/signal_bounded_child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace platform::x11 {
namespace {

struct TPipe {
  int Ends[2] = {-1, -1};
  TPipe() { EXPECT_EQ(pipe2(Ends, O_CLOEXEC), 0); }
  ~TPipe() {
    for (const int fd : Ends) {
      if (fd >= 0) close(fd);
    }
  }
  void CloseWriteEnd() {
    close(Ends[1]);
    Ends[1] = -1;
  }
  // True when the read end reaches end of file within `ms`: every holder of the write end is gone.
  bool ClosedWithin(int ms) const {
    pollfd watched{Ends[0], POLLIN, 0};
    char byte;
    while (poll(&watched, 1, ms) == 1) {
      if (read(Ends[0], &byte, 1) == 0) return true;
    }
    return false;
  }
};

TEST(SignalBoundedChild, WaitsForTheWorkToReturn) {
  TPipe signals;
  TPipe done;
  const TChildEnd end = RunChildUntilSignal(
      [&] {
        poll(nullptr, 0, 200);
        const char byte = 1;
        [[maybe_unused]] const auto written = write(done.Ends[1], &byte, 1);
      },
      signals.Ends[0]);
  EXPECT_EQ(end, TChildEnd::Finished);
  done.CloseWriteEnd();
  char byte = 0;
  EXPECT_EQ(read(done.Ends[0], &byte, 1), 1) << "the work did not run to its end";
}

// The work forks a process of its own that holds `held` open and never ends, as SDL's X11 box
// does; the child itself waits for ever too.
void WaitForEverWithAGrandchild(int held) {
  // Both hold `held`: they inherited it.
  (void)held;
  fork();
  for (;;) pause();
}

// What the saver's signal handler does, `ms` from now, from a process of its own.
pid_t WriteSignalByteAfter(int fd, int ms) {
  const pid_t writer = fork();
  if (writer == 0) {
    poll(nullptr, 0, ms);
    const char byte = 1;
    _exit(write(fd, &byte, 1) == 1 ? 0 : 1);
  }
  return writer;
}

TEST(SignalBoundedChild, ASignalEndsTheChildAndWhatItForked) {
  for (const bool signalledBeforeStart : {false, true}) {
    SCOPED_TRACE(signalledBeforeStart ? "signal already pending" : "signal while waiting");
    TPipe signals;
    TPipe held;
    const pid_t writer = WriteSignalByteAfter(signals.Ends[1], signalledBeforeStart ? 0 : 300);
    if (signalledBeforeStart) waitpid(writer, nullptr, 0);
    const int heldEnd = held.Ends[1];
    EXPECT_EQ(
        RunChildUntilSignal([heldEnd] { WaitForEverWithAGrandchild(heldEnd); }, signals.Ends[0]),
        TChildEnd::Signalled);
    held.CloseWriteEnd();
    EXPECT_TRUE(held.ClosedWithin(5000)) << "the child or its own child still runs";
    if (!signalledBeforeStart) waitpid(writer, nullptr, 0);
  }
}

TEST(SignalBoundedChild, TheChildTakesTheSignalsDefaultActions) {
  // The saver routes the termination signals elsewhere; its child must not inherit that. Should
  // the child survive its own SIGTERM, the signal pipe ends the wait after 5 s instead.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction former {};
  ASSERT_EQ(sigaction(SIGTERM, &ignore, &former), 0);
  TPipe signals;
  const pid_t writer = WriteSignalByteAfter(signals.Ends[1], 5000);
  const TChildEnd end = RunChildUntilSignal(
      [] {
        raise(SIGTERM);
        for (;;) pause();
      },
      signals.Ends[0]);
  sigaction(SIGTERM, &former, nullptr);
  EXPECT_EQ(end, TChildEnd::Finished);
  kill(writer, SIGKILL);
  waitpid(writer, nullptr, 0);
}

}  // namespace
}  // namespace platform::x11
