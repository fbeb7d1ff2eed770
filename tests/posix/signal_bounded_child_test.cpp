// Work run in a child until a termination signal: the work's end is waited for, and a signal
// ends the child with everything it forked, also work that never ends by itself. Where it does
// not, the test ends what it started itself and fails within seconds.
#include "platform/posix/signal_bounded_child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>

namespace platform::posix {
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
// does; the child itself waits for ever too. First it tells the test its process group through
// `groupFd`, so that the test can end the group itself should RunChildUntilSignal not.
void WaitForEverWithAGrandchild(int held, int groupFd) {
  // Both hold `held`: they inherited it.
  (void)held;
  const pid_t group = getpgrp();
  [[maybe_unused]] const auto written = write(groupFd, &group, sizeof group);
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

// The process group that the work reported, or 0 where it never ran far enough to fork.
pid_t ReportedGroup(const TPipe& group) {
  pid_t id = 0;
  pollfd readable{group.Ends[0], POLLIN, 0};
  if (poll(&readable, 1, 0) != 1 || read(group.Ends[0], &id, sizeof id) != sizeof id) return 0;
  return id;
}

// Everything here is bounded by this, also where RunChildUntilSignal fails to end the work: a
// grandchild left running would hold the test's output open, and CTest would wait on it.
constexpr int kPatienceMs = 5000;

TEST(SignalBoundedChild, ASignalEndsTheChildAndWhatItForked) {
  for (const bool signalledBeforeStart : {false, true}) {
    SCOPED_TRACE(signalledBeforeStart ? "signal already pending" : "signal while waiting");
    TPipe signals;
    TPipe held;
    TPipe group;
    const pid_t writer = WriteSignalByteAfter(signals.Ends[1], signalledBeforeStart ? 0 : 300);
    if (signalledBeforeStart) waitpid(writer, nullptr, 0);
    const int heldEnd = held.Ends[1];
    const int groupEnd = group.Ends[1];
    auto ended = std::async(std::launch::async, [&] {
      return RunChildUntilSignal([=] { WaitForEverWithAGrandchild(heldEnd, groupEnd); },
                                 signals.Ends[0]);
    });
    const bool returned =
        ended.wait_for(std::chrono::milliseconds(kPatienceMs)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the wait went on after the signal";
    held.CloseWriteEnd();
    const bool allGone = returned && held.ClosedWithin(kPatienceMs);
    EXPECT_TRUE(allGone) << "the child or its own child still runs";
    if (!allGone) {
      // Ends what the test started, however far the code under test got, so that nothing
      // outlives the test. The group's id is still in use (a member holds `held`, or the child
      // is not reaped yet), so it names no other process.
      if (const pid_t leader = ReportedGroup(group); leader > 0) kill(-leader, SIGKILL);
    }
    EXPECT_EQ(ended.get(), TChildEnd::Signalled);
    if (!signalledBeforeStart) waitpid(writer, nullptr, 0);
    if (HasFailure()) break;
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
}  // namespace platform::posix
