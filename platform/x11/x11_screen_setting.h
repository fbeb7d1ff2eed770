// The screen's RandR configuration, read and put back over a connection of its own: what the
// mode guardian records before the saver switches modes and restores should the saver die
// without giving the screen back. Kept apart because Xlib's header defines macros (None, Bool,
// Status ...) that must not leak into the rest of the backend.
#pragma once

#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace platform::x11 {

struct TCrtcSetting {
  unsigned long Crtc = 0;
  unsigned long Mode = 0;  // 0: off
  int X = 0;
  int Y = 0;
  unsigned Width = 0;  // of the mode, as the CRTC shows it
  unsigned Height = 0;
  unsigned Rotation = 0;
  std::vector<unsigned long> Outputs;
  bool operator==(const TCrtcSetting&) const = default;
};

struct TScreenSetting {
  int Width = 0;
  int Height = 0;
  int MillimetreWidth = 0;
  int MillimetreHeight = 0;
  std::vector<TCrtcSetting> Crtcs;
  bool operator==(const TScreenSetting&) const = default;
};

// Whether `now` is `former` with some CRTCs switched to modes of width x height and nothing else
// changed: what a switch to that size, and only that, leaves behind.
bool OnlySwitchedTo(const TScreenSetting& former, const TScreenSetting& now, unsigned width,
                    unsigned height);

// The guardian's decision once the saver is gone: restore `former` only when the screen is `now`
// as the saver left it: as it was right after the switch (`taken`), or, with the switch not yet
// reported, as a switch to width x height alone would leave it. Any other screen is the user's.
bool ShouldRestore(const TScreenSetting& former, const std::optional<TScreenSetting>& taken,
                   const TScreenSetting& now, unsigned width, unsigned height);

class TX11RandrScreen {
 public:
  // Connects to $DISPLAY; null when there is no server or it has no RandR 1.2. Meant for a
  // process of its own: it sets Xlib's error handlers to ignore refusals and to end the process
  // when the server goes away.
  static std::unique_ptr<TX11RandrScreen> Connect();
  // Works on `display`, a connection the caller keeps (and closes); null without RandR 1.2. Each
  // request's refusal is caught for the call that makes it, and never ends the process.
  static std::unique_ptr<TX11RandrScreen> On(_XDisplay* display);
  ~TX11RandrScreen();
  TX11RandrScreen(const TX11RandrScreen&) = delete;
  TX11RandrScreen& operator=(const TX11RandrScreen&) = delete;

  std::optional<TScreenSetting> Read();
  // Puts `former` back, the whole change under one server grab; true when the server took it.
  bool Restore(const TScreenSetting& former);
  // Switches the primary monitor (else the first lit one) to a mode of width x height at its
  // place, then fits the screen to the monitors if it can be smaller; no other monitor is
  // touched. True when the monitor then shows that mode.
  bool SwitchPrimary(int width, int height);
  // Where the primary monitor is and how large it is now, and every other lit monitor's area.
  std::optional<TCrtcSetting> Primary();
  std::vector<TCrtcSetting> OthersThanPrimary();

 private:
  struct TState;
  explicit TX11RandrScreen(std::unique_ptr<TState> state);
  std::unique_ptr<TState> state_;
};

}  // namespace platform::x11
