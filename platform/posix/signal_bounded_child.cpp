#include "platform/posix/signal_bounded_child.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace platform::posix {
namespace {

void WaitForChild(pid_t child) {
  while (waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace

TChildEnd RunChildUntilSignal(const std::function<void()>& work, int signalFd) {
  // The child's end of this pipe is its lifeline: the parent reads end of file once the child,
  // and anything it forked without running another program, has gone.
  int lifeline[2];
  if (pipe2(lifeline, O_CLOEXEC) != 0) return TChildEnd::NotStarted;
  const pid_t child = fork();
  if (child == -1) {
    close(lifeline[0]);
    close(lifeline[1]);
    return TChildEnd::NotStarted;
  }
  if (child == 0) {
    setpgid(0, 0);
    close(lifeline[0]);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
    work();
    _exit(0);
  }
  // Set on both sides, so that the group exists before either goes on.
  setpgid(child, child);
  close(lifeline[1]);
  std::array<pollfd, 2> watched{{{lifeline[0], POLLIN, 0}, {signalFd, POLLIN, 0}}};
  TChildEnd end = TChildEnd::Finished;
  for (;;) {
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;  // nothing left to wait on but the child itself
    }
    if (watched[1].revents & POLLIN) {
      kill(-child, SIGKILL);
      end = TChildEnd::Signalled;
      break;
    }
    if (watched[0].revents != 0) break;
  }
  close(lifeline[0]);
  WaitForChild(child);
  return end;
}

}  // namespace platform::posix
