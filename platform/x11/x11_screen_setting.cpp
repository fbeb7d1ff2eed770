/*
 * Reads the monitors' layout through RandR into a TScreenSetting, and changes it by switching the
 * primary CRTC's mode or putting former CRTC settings back. Connect opens a connection that the
 * object owns, while On borrows the caller's. Read is the base of the rest: Primary,
 * OthersThanPrimary, SwitchPrimary and Restore take a fresh reading, so no layout is kept between
 * calls and a CRTC index holds only for the reading it came from. Both changing methods grab the
 * server around their requests and must reach the ungrab on every path after it.
 */
#include "platform/x11/x11_screen_setting.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <algorithm>

#include "platform/x11/x11_error_trap.h"

namespace platform::x11 {

namespace {

// The guardian's connection is its only one: a server that has gone leaves nothing to restore.
int EndOnLostServer(::Display*) {
  // Xlib would end the process itself if this handler returned; ending here sets the status to 0
  // and runs no exit handlers or static destructors.
  _exit(0);
}

}  // namespace

// The rule of PrimaryIndexOf: the plugged-in CRTCs first, and among each the primary output's.
std::optional<std::size_t> PrimaryIndexOf(const TScreenSetting& setting,
                                          unsigned long primaryOutput) {
  const auto shows = [](const TCrtcSetting& crtc, unsigned long output) {
    return std::find(crtc.Outputs.begin(), crtc.Outputs.end(), output) != crtc.Outputs.end();
  };
  const auto plugged = [&](const TCrtcSetting& crtc) {
    return std::any_of(setting.ConnectedOutputs.begin(), setting.ConnectedOutputs.end(),
                       [&](unsigned long output) { return shows(crtc, output); });
  };
  std::optional<std::size_t> best;
  int bestRank = 0;
  for (std::size_t i = 0; i < setting.Crtcs.size(); ++i) {
    const TCrtcSetting& crtc = setting.Crtcs[i];
    if (crtc.Mode == 0) continue;
    // A lit CRTC ranks 4 when plugged in and showing the primary output, 3 when only plugged in, 2
    // when only showing the primary output, and 1 otherwise. A plugged-in monitor thus beats a
    // primary output whose monitor was pulled out.
    const int rank = 1 + (plugged(crtc) ? 2 : 0) + (shows(crtc, primaryOutput) ? 1 : 0);
    // Strictly greater, so that of equal ranks the first in the server's order wins. With no lit
    // CRTC the result stays empty.
    if (rank > bestRank) {
      best = i;
      bestRank = rank;
    }
  }
  return best;
}

struct TX11RandrScreen::TState {
  // On the guardian's own connection a refused setting is simply not made: its error is caught
  // for the connection's whole life, and never looked at.
  std::optional<TX11ErrorTrap> ignored;
  ::Display* display = nullptr;
  bool owned = false;
  ::Window root = 0;
  // The body runs before the members are destroyed, so an owned connection closes while the trap
  // in `ignored` is still in place. A borrowed display is left open for its owner.
  ~TState() {
    if (display && owned) XCloseDisplay(display);
  }
};

namespace {

bool HasRandr12(::Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  return XRRQueryExtension(display, &eventBase, &errorBase) &&
         XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 2));
}

// The screen's size as the server has it now (Xlib's own figures are those of when the
// connection opened, and RandR 1.0's cover the primary monitor only), and its size in
// millimetres at the density the screen had then.
bool ReadScreenSize(::Display* display, ::Window root, TScreenSetting& setting) {
  ::Window rootOfRoot = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (!XGetGeometry(display, root, &rootOfRoot, &x, &y, &width, &height, &border, &depth)) {
    return false;
  }
  const int screen = DefaultScreen(display);
  setting.Width = static_cast<int>(width);
  setting.Height = static_cast<int>(height);
  // The density is that of the opening: 1920 pixels and 508 mm then, 1280 pixels now, give 1280 *
  // 508 / 1920 = 338 mm. The product is taken as long, and a zero width cannot divide.
  setting.MillimetreWidth =
      static_cast<int>(static_cast<long>(width) * DisplayWidthMM(display, screen) /
                       std::max(DisplayWidth(display, screen), 1));
  setting.MillimetreHeight =
      static_cast<int>(static_cast<long>(height) * DisplayHeightMM(display, screen) /
                       std::max(DisplayHeight(display, screen), 1));
  return true;
}

}  // namespace

TX11RandrScreen::TX11RandrScreen(std::unique_ptr<TState> state) : state_(std::move(state)) {}
TX11RandrScreen::~TX11RandrScreen() = default;

std::unique_ptr<TX11RandrScreen> TX11RandrScreen::Connect() {
  XSetIOErrorHandler(EndOnLostServer);
  auto state = std::make_unique<TState>();
  // Set before the connection opens, so that it covers the first request too; there is no display
  // to name yet.
  state->ignored.emplace(nullptr);
  state->display = XOpenDisplay(nullptr);
  state->owned = true;
  // On either failure `state` goes out of scope, and its destructor closes the connection if one
  // was opened.
  if (!state->display || !HasRandr12(state->display)) return nullptr;
  state->root = DefaultRootWindow(state->display);
  return std::unique_ptr<TX11RandrScreen>(new TX11RandrScreen(std::move(state)));
}

std::unique_ptr<TX11RandrScreen> TX11RandrScreen::On(::Display* display) {
  if (display == nullptr) return nullptr;
  // Covers only the version query; each later method sets a trap of its own, since the connection
  // is shared with the caller. `owned` stays false.
  const TX11ErrorTrap trap(display);
  if (!HasRandr12(display)) return nullptr;
  auto state = std::make_unique<TState>();
  state->display = display;
  state->root = DefaultRootWindow(display);
  return std::unique_ptr<TX11RandrScreen>(new TX11RandrScreen(std::move(state)));
}

std::optional<TScreenSetting> TX11RandrScreen::Read() {
  ::Display* display = state_->display;
  const TX11ErrorTrap trap(display);
  // The Current variant returns what the server already knows, without making it probe the outputs
  // again, which can be slow.
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, state_->root);
  if (!resources) return std::nullopt;
  TScreenSetting setting;
  // One failed query makes the whole reading fail: a partial list would look like CRTCs or outputs
  // that went away.
  bool complete = ReadScreenSize(display, state_->root, setting);
  for (int i = 0; i < resources->ncrtc && complete; ++i) {
    XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
    if (!info) {
      complete = false;
      break;
    }
    TCrtcSetting crtc;
    crtc.Crtc = resources->crtcs[i];
    crtc.Mode = info->mode;
    crtc.X = info->x;
    crtc.Y = info->y;
    crtc.Width = info->width;
    crtc.Height = info->height;
    crtc.Rotation = info->rotation;
    // Copied, because the array belongs to `info`, which is freed below.
    crtc.Outputs.assign(info->outputs, info->outputs + info->noutput);
    setting.Crtcs.push_back(std::move(crtc));
    XRRFreeCrtcInfo(info);
  }
  for (int i = 0; i < resources->noutput && complete; ++i) {
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
    if (!info) {
      complete = false;
      break;
    }
    // An output whose state is unknown counts as connected.
    if (info->connection != RR_Disconnected) {
      setting.ConnectedOutputs.push_back(resources->outputs[i]);
    }
    XRRFreeOutputInfo(info);
  }
  XRRFreeScreenResources(resources);
  if (!complete) return std::nullopt;
  return setting;
}

// The screen first grows to hold both the CRTCs as they are and as they will be, then the CRTCs
// take their former settings, then the screen takes its size: no CRTC ever lies outside it, and
// none is turned off on the way.
bool TX11RandrScreen::Restore(const TRestoration& restoration) {
  if (restoration.Empty()) return true;
  // Taken before the grab; it supplies the present size, from which the growing step is worked
  // out.
  const std::optional<TScreenSetting> now = Read();
  if (!now) return false;
  ::Display* display = state_->display;
  TX11ErrorTrap trap(display);
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, state_->root);
  if (!resources) return false;
  bool ok = true;
  XGrabServer(display);
  // From 1280x1024 back to 1920x1080 the screen grows to 1920x1080 at once, and the last resize is
  // skipped. From 1920x1200 back to 1920x1080 it stays as it is until the CRTCs are set, then
  // shrinks.
  const int wideWidth = std::max(now->Width, restoration.Width);
  const int wideHeight = std::max(now->Height, restoration.Height);
  if (wideWidth != now->Width || wideHeight != now->Height) {
    XRRSetScreenSize(display, state_->root, wideWidth, wideHeight,
                     static_cast<int>(static_cast<long>(restoration.MillimetreWidth) * wideWidth /
                                      std::max(restoration.Width, 1)),
                     static_cast<int>(static_cast<long>(restoration.MillimetreHeight) * wideHeight /
                                      std::max(restoration.Height, 1)));
  }
  for (const TCrtcSetting& was : restoration.Crtcs) {
    // A copy, because Xlib takes the outputs through a pointer to non-const.
    auto outputs = was.Outputs;
    // A refused CRTC makes the result false but does not stop the loop, so the other monitors
    // still get their settings back.
    ok &= XRRSetCrtcConfig(display, resources, was.Crtc, CurrentTime, was.X, was.Y, was.Mode,
                           static_cast<Rotation>(was.Rotation), outputs.data(),
                           static_cast<int>(outputs.size())) == RRSetConfigSuccess;
  }
  if (wideWidth != restoration.Width || wideHeight != restoration.Height) {
    XRRSetScreenSize(display, state_->root, restoration.Width, restoration.Height,
                     restoration.MillimetreWidth, restoration.MillimetreHeight);
  }
  XUngrabServer(display);
  XRRFreeScreenResources(resources);
  ok &= trap.Check() == 0;
  return ok;
}

int TX11RandrScreen::Descriptor() const {
  return ConnectionNumber(state_->display);
}

void TX11RandrScreen::ReadArrived() {
  ::Display* display = state_->display;
  // Events are read and dropped, so that they don't pile up in Xlib's queue. XNextEvent would
  // block on an empty queue, hence the count first; this mode of counting reads what has arrived
  // without flushing requests.
  while (XEventsQueued(display, QueuedAfterReading) > 0) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

namespace {

std::optional<std::size_t> PrimaryIndex(::Display* display, ::Window root,
                                        const TScreenSetting& setting) {
  // With no primary output set the server answers 0, which no CRTC lists, so being plugged in and
  // the order decide.
  return PrimaryIndexOf(setting, XRRGetOutputPrimary(display, root));
}

}  // namespace

std::optional<TCrtcSetting> TX11RandrScreen::Primary() {
  const std::optional<TScreenSetting> now = Read();
  if (!now) return std::nullopt;
  const TX11ErrorTrap trap(state_->display);
  const std::optional<std::size_t> index = PrimaryIndex(state_->display, state_->root, *now);
  if (!index) return std::nullopt;
  return now->Crtcs[*index];
}

std::vector<TCrtcSetting> TX11RandrScreen::OthersThanPrimary() {
  std::vector<TCrtcSetting> others;
  const std::optional<TScreenSetting> now = Read();
  if (!now) return others;
  const TX11ErrorTrap trap(state_->display);
  const std::optional<std::size_t> index = PrimaryIndex(state_->display, state_->root, *now);
  for (std::size_t i = 0; i < now->Crtcs.size(); ++i) {
    // An empty index differs from every i, but it occurs only when no CRTC is lit, and then the
    // mode test leaves the list empty.
    if (now->Crtcs[i].Mode != 0 && i != index) others.push_back(now->Crtcs[i]);
  }
  return others;
}

bool TX11RandrScreen::SwitchPrimary(int width, int height) {
  const std::optional<TScreenSetting> now = Read();
  if (!now) return false;
  ::Display* display = state_->display;
  TX11ErrorTrap trap(display);
  const std::optional<std::size_t> index = PrimaryIndex(display, state_->root, *now);
  if (!index) return false;
  const TCrtcSetting& primary = now->Crtcs[*index];
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, state_->root);
  if (!resources) return false;
  // A mode of that size that every output of the CRTC offers (a mirror shows the same mode).
  RRMode mode = 0;
  // The first fitting mode in the server's list is taken; refresh rates are not compared. The size
  // is matched before rotation.
  for (int m = 0; m < resources->nmode && mode == 0; ++m) {
    const XRRModeInfo& info = resources->modes[m];
    if (info.width != static_cast<unsigned>(width) ||
        info.height != static_cast<unsigned>(height) || (info.modeFlags & RR_Interlace) != 0) {
      continue;
    }
    bool offered = true;
    for (const unsigned long output : primary.Outputs) {
      XRROutputInfo* outputInfo = XRRGetOutputInfo(display, resources, output);
      const bool has = outputInfo != nullptr &&
                       std::find(outputInfo->modes, outputInfo->modes + outputInfo->nmode,
                                 info.id) != outputInfo->modes + outputInfo->nmode;
      if (outputInfo) XRRFreeOutputInfo(outputInfo);
      // An output that cannot be queried counts as not offering the mode.
      offered &= has;
    }
    if (offered) mode = info.id;
  }
  bool ok = false;
  if (mode != 0) {
    auto outputs = primary.Outputs;
    // A mode's size is unrotated, while a CRTC's area is as it lies on the screen: 1280x1024
    // turned by 90 degrees covers 1024x1280.
    const bool rotated = (primary.Rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
    XGrabServer(display);
    // The CRTC changes before the screen shrinks, as the server refuses a screen size that would
    // leave a lit CRTC partly outside.
    ok = XRRSetCrtcConfig(display, resources, primary.Crtc, CurrentTime, primary.X, primary.Y, mode,
                          static_cast<Rotation>(primary.Rotation), outputs.data(),
                          static_cast<int>(outputs.size())) == RRSetConfigSuccess &&
         trap.Check() == 0;
    if (ok) {
      // The screen shrinks to what the monitors now show, as a switch on one monitor does.
      int right = primary.X + (rotated ? height : width);
      int bottom = primary.Y + (rotated ? width : height);
      for (std::size_t i = 0; i < now->Crtcs.size(); ++i) {
        const TCrtcSetting& crtc = now->Crtcs[i];
        if (i == *index || crtc.Mode == 0) continue;
        right = std::max(right, crtc.X + static_cast<int>(crtc.Width));
        bottom = std::max(bottom, crtc.Y + static_cast<int>(crtc.Height));
      }
      // A lone monitor going from 1920x1080 to 1280x1024 shrinks the screen to 1280x1024. With a
      // second 1920x1080 one at X 1920, right stays 3840 and bottom 1080, so nothing is sent.
      if (right < now->Width || bottom < now->Height) {
        // One side may shrink while the other works out larger than the screen; the minimum keeps
        // this step from growing either.
        right = std::min(right, now->Width);
        bottom = std::min(bottom, now->Height);
        XRRSetScreenSize(display, state_->root, right, bottom,
                         static_cast<int>(static_cast<long>(now->MillimetreWidth) * right /
                                          std::max(now->Width, 1)),
                         static_cast<int>(static_cast<long>(now->MillimetreHeight) * bottom /
                                          std::max(now->Height, 1)));
        trap.Check();  // a screen the server will not shrink stays as large as it was
      }
    }
    // Outside the test of `ok`, so that a refused mode releases the server as well.
    XUngrabServer(display);
  }
  XRRFreeScreenResources(resources);
  return ok;
}

}  // namespace platform::x11
