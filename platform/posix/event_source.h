// Where a display's events come from, as the event loop sees it: the descriptor they arrive on,
// and the one read of what arrived. A window system's connection gives it (x11::TX11Connection).
#pragma once

namespace platform::posix {

class TEventSource {
 public:
  virtual ~TEventSource() = default;

  // Readable when the display has sent something: for poll().
  virtual int Descriptor() const = 0;
  // Reads what arrived, without waiting; true when something is left for the backend's pass over
  // its queue.
  virtual bool ReadArrived() = 0;
};

}  // namespace platform::posix
