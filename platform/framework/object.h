// Base of every component that is passed to an event handler as its Sender.
#pragma once

#include <cstdint>

namespace platform {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// Modifier keys and buttons held during a pointer event; the saver ignores them.
using TShiftState = std::uint8_t;

}  // namespace platform
