// Work that waits on a person for as long as they take (an error box), run in a child process
// so that a termination signal still ends the saver: the child leads a process group of its own,
// and the whole group (with whatever the work forked) is killed when a signal comes first.
#pragma once

#include <functional>

namespace platform::posix {

enum class TChildEnd {
  Finished,    // the work returned, or its process ended by itself
  Signalled,   // `signalFd` became readable first: the child and its group were killed
  NotStarted,  // no child could be made
};

// Runs `work` in a forked child and waits until the child is gone or `signalFd` (a signal pipe's
// read end) is readable. The child runs with the termination signals' default actions and ends
// with _exit once `work` returns: nothing of the parent's is torn down twice.
TChildEnd RunChildUntilSignal(const std::function<void()>& work, int signalFd);

}  // namespace platform::posix
