// The display component's option set.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace platform {

// Packs a set of display options into one 32-bit word, with an option's position in the
// enumeration as its bit number. Adding, removing and testing share the same one-bit mask, so two
// sets are equal exactly when they hold the same options.
enum class TDXDrawOption : std::uint8_t {
  doFullScreen,
  doNoWindowChange,
  doAllowReboot,
  doWaitVBlank,
  doAllowPalette256,
  doSystemMemory,
  doStretch,
  doCenter,
  doFlip,
  do3D,
  doDirectX7Mode,
  doRetainedMode,
  doHardware,
  doSelectDriver,
  doZBuffer,
};

class TDXDrawOptions {
 public:
  TDXDrawOptions() = default;
  TDXDrawOptions(std::initializer_list<TDXDrawOption> options) {
    for (TDXDrawOption o : options) Include(o);
  }
  void Include(TDXDrawOption o) { bits_ |= Bit(o); }
  void Exclude(TDXDrawOption o) { bits_ &= ~Bit(o); }
  bool Contains(TDXDrawOption o) const { return (bits_ & Bit(o)) != 0; }
  bool operator==(const TDXDrawOptions&) const = default;

 private:
  // doFlip, at position 8, gives 1 << 8 = 256; positions must stay below 32 to fit the word.
  static std::uint32_t Bit(TDXDrawOption o) { return 1u << static_cast<unsigned>(o); }
  std::uint32_t bits_ = 0;
};

}  // namespace platform
