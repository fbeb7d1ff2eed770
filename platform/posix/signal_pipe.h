// How the saver's process ends on a signal: SIGTERM, SIGINT and SIGHUP each write a byte into a
// pipe, which the event loop waits on with its other descriptors and reads as a close, so that
// the screen is given back the usual way. A signal handler can do nothing more. The handlers are
// the process's, so one pipe routes them at a time.
#pragma once

namespace platform::posix {

class TSignalPipe {
 public:
  // Routes the signals into a new pipe, also one that was ignored (a saver started in the
  // background inherits an ignored SIGINT, and must still end on one). Raises EPlatformError when
  // the pipe cannot be made or another pipe routes them already.
  TSignalPipe();
  // The signals' default action comes back before the pipe closes.
  ~TSignalPipe();
  TSignalPipe(const TSignalPipe&) = delete;
  TSignalPipe& operator=(const TSignalPipe&) = delete;

  // Readable once a signal has come: for poll().
  int ReadEnd() const { return ends_[0]; }
  // Empties the pipe; true when a signal came since the last call.
  bool TakeSignals();

 private:
  int ends_[2] = {-1, -1};
};

}  // namespace platform::posix
