// The screen's RandR configuration, read and put back over a connection of its own: what the
// mode guardian records before the saver switches modes and restores should the saver die
// without giving the screen back. Kept apart because Xlib's header defines macros (None, Bool,
// Status ...) that must not leak into the rest of the backend.
#pragma once

#include <cstddef>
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
  // The outputs with a monitor plugged in, or whose state the server does not know.
  std::vector<unsigned long> ConnectedOutputs;
  bool operator==(const TScreenSetting&) const = default;
};

// What giving the screen back puts back: the former settings of the CRTCs the saver switched that
// still show what it set, and the screen's size that then holds every lit CRTC.
struct TRestoration {
  std::vector<TCrtcSetting> Crtcs;
  int Width = 0;
  int Height = 0;
  int MillimetreWidth = 0;
  int MillimetreHeight = 0;
  bool Empty() const { return Crtcs.empty(); }
  bool operator==(const TRestoration&) const = default;
};

// What to give back once the saver is done, the screen being `now`: only what the saver changed
// and what still exists. A CRTC the saver switched (as `taken` shows it; with the switch not yet
// reported, one that `now` shows at width x height where `former` did not, at the same place,
// turn and outputs) is put back only while it is still exactly as the saver left it and every
// output it lit before is still connected. Every other CRTC stays as it is now, whoever set it.
// The screen takes its former size where it is still the size the saver left, else keeps its
// size now; either grows where the CRTCs put back would not fit.
TRestoration RestorationOf(const TScreenSetting& former, const std::optional<TScreenSetting>& taken,
                           const TScreenSetting& now, unsigned width, unsigned height);

// Which CRTC of `setting` shows the primary monitor (its index), as the saver takes it: the
// primary output's, else the first lit one; but a CRTC whose monitors are all unplugged (the
// primary unplugged, its CRTC not yet turned off) only where no lit CRTC has one plugged in.
// None with nothing lit.
std::optional<std::size_t> PrimaryIndexOf(const TScreenSetting& setting,
                                          unsigned long primaryOutput);

class TX11RandrScreen {
 public:
  // Connects to $DISPLAY; null when there is no server or it has no RandR 1.2. Meant for a
  // process of its own: it sets Xlib's error handlers to ignore refusals and to end the process
  // (status 0) when the server goes away.
  static std::unique_ptr<TX11RandrScreen> Connect();
  // Works on `display`, a connection the caller keeps (and closes); null without RandR 1.2. Each
  // request's refusal is caught for the call that makes it, and never ends the process.
  static std::unique_ptr<TX11RandrScreen> On(_XDisplay* display);
  ~TX11RandrScreen();
  TX11RandrScreen(const TX11RandrScreen&) = delete;
  TX11RandrScreen& operator=(const TX11RandrScreen&) = delete;

  std::optional<TScreenSetting> Read();
  // Makes `restoration` under one server grab; true when the server took all of it.
  bool Restore(const TRestoration& restoration);
  // Switches the primary monitor (as PrimaryIndexOf takes it) to a mode of width x height at its
  // place, then fits the screen to the monitors if it can be smaller; no other monitor is
  // touched. True when the monitor then shows that mode.
  bool SwitchPrimary(int width, int height);
  // Where the primary monitor is and how large it is now, and every other lit monitor's area.
  std::optional<TCrtcSetting> Primary();
  std::vector<TCrtcSetting> OthersThanPrimary();
  // The connection's socket, and a read of what arrived on it, without waiting: where the server
  // has gone, the read ends the process as Connect says (for a connection of Connect's only).
  int Descriptor() const;
  void ReadArrived();

 private:
  struct TState;
  explicit TX11RandrScreen(std::unique_ptr<TState> state);
  std::unique_ptr<TState> state_;
};

}  // namespace platform::x11
