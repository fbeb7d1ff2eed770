/*
 * Makes termination signals readable from a descriptor: the handler writes a byte to the end named
 * in routedTo, and TakeSignals drains the other. The destructor undoes the constructor's steps in
 * reverse, so no handler outlives the pipe.
 */
#include "platform/posix/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/framework/errors.h"

namespace platform::posix {
namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

// The write end of the pipe that routes the signals now; -1 while none does. Only the handler
// reads it.
volatile std::sig_atomic_t routedTo = -1;

void OnTerminationSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto written = write(routedTo, &byte, 1);
}

}  // namespace

TSignalPipe::TSignalPipe() {
  if (routedTo >= 0) throw EPlatformError("the termination signals are routed already");
  // Non-blocking, so that the handler cannot hang on a full pipe and TakeSignals stops at an empty
  // one.
  if (pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) {
    const int error = errno;
    throw EPlatformError(std::string("cannot make the signal pipe (pipe2: ") +
                         std::strerror(error) + ")");
  }
  // Set before the handlers are installed, or an early signal would be written to -1 and lost.
  routedTo = ends_[1];
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

TSignalPipe::~TSignalPipe() {
  for (const int signal : kSignals) std::signal(signal, SIG_DFL);
  routedTo = -1;
  for (const int fd : ends_) close(fd);
}

bool TSignalPipe::TakeSignals() {
  char bytes[16];
  bool signalled = false;
  while (read(ends_[0], bytes, sizeof bytes) > 0) signalled = true;
  return signalled;
}

}  // namespace platform::posix
