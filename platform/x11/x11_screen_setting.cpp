#include "platform/x11/x11_screen_setting.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include "platform/x11/x11_error_trap.h"

namespace platform::x11 {

bool OnlySwitchedTo(const TScreenSetting& former, const TScreenSetting& now, unsigned width,
                    unsigned height) {
  if (former == now || former.Crtcs.size() != now.Crtcs.size()) return false;
  for (std::size_t i = 0; i < now.Crtcs.size(); ++i) {
    const TCrtcSetting& was = former.Crtcs[i];
    const TCrtcSetting& is = now.Crtcs[i];
    if (was == is) continue;
    if (is.Crtc != was.Crtc || is.Outputs != was.Outputs || is.Rotation != was.Rotation ||
        is.Width != width || is.Height != height) {
      return false;
    }
  }
  return true;
}

namespace {

// The guardian's connection is its only one: a server that has gone leaves nothing to restore.
int EndOnLostServer(::Display*) {
  _exit(0);
}

}  // namespace

bool ShouldRestore(const TScreenSetting& former, const std::optional<TScreenSetting>& taken,
                   const TScreenSetting& now, unsigned width, unsigned height) {
  return taken ? now == *taken : OnlySwitchedTo(former, now, width, height);
}

struct TX11RandrScreen::TState {
  // A refused setting is simply not made: its error is caught, and never looked at.
  TX11ErrorTrap ignored{nullptr};
  ::Display* display = nullptr;
  ::Window root = 0;
  ~TState() {
    if (display) XCloseDisplay(display);
  }
};

TX11RandrScreen::TX11RandrScreen(std::unique_ptr<TState> state) : state_(std::move(state)) {}
TX11RandrScreen::~TX11RandrScreen() = default;

std::unique_ptr<TX11RandrScreen> TX11RandrScreen::Connect() {
  XSetIOErrorHandler(EndOnLostServer);
  auto state = std::make_unique<TState>();
  state->display = XOpenDisplay(nullptr);
  if (!state->display) return nullptr;
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(state->display, &eventBase, &errorBase) ||
      !XRRQueryVersion(state->display, &major, &minor) || major < 1 || (major == 1 && minor < 2)) {
    return nullptr;
  }
  state->root = DefaultRootWindow(state->display);
  return std::unique_ptr<TX11RandrScreen>(new TX11RandrScreen(std::move(state)));
}

std::optional<TScreenSetting> TX11RandrScreen::Read() {
  ::Display* display = state_->display;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, state_->root);
  if (!resources) return std::nullopt;
  TScreenSetting setting;
  // Xlib's own figures for the screen's size are those of when the connection opened: ask.
  XRRScreenConfiguration* configuration = XRRGetScreenInfo(display, state_->root);
  bool complete = configuration != nullptr;
  if (configuration) {
    int count = 0;
    XRRScreenSize* sizes = XRRConfigSizes(configuration, &count);
    Rotation rotation = 0;
    const int current = XRRConfigCurrentConfiguration(configuration, &rotation);
    if (sizes && current >= 0 && current < count) {
      setting.Width = sizes[current].width;
      setting.Height = sizes[current].height;
      setting.MillimetreWidth = sizes[current].mwidth;
      setting.MillimetreHeight = sizes[current].mheight;
    } else {
      complete = false;
    }
    XRRFreeScreenConfigInfo(configuration);
  }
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
    crtc.Outputs.assign(info->outputs, info->outputs + info->noutput);
    setting.Crtcs.push_back(std::move(crtc));
    XRRFreeCrtcInfo(info);
  }
  XRRFreeScreenResources(resources);
  if (!complete) return std::nullopt;
  return setting;
}

bool TX11RandrScreen::Restore(const TScreenSetting& former) {
  const std::optional<TScreenSetting> now = Read();
  if (!now || now->Crtcs.size() != former.Crtcs.size()) return false;
  ::Display* display = state_->display;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, state_->root);
  if (!resources) return false;
  bool ok = true;
  XGrabServer(display);
  // As xrandr does it: CRTCs that would not fit in the former screen go off first, then the
  // screen takes its former size, then every changed CRTC its former setting.
  for (const TCrtcSetting& crtc : now->Crtcs) {
    const bool fits = crtc.Mode == 0 || (crtc.X + static_cast<int>(crtc.Width) <= former.Width &&
                                         crtc.Y + static_cast<int>(crtc.Height) <= former.Height);
    if (!fits) {
      ok &= XRRSetCrtcConfig(display, resources, crtc.Crtc, CurrentTime, 0, 0, 0, RR_Rotate_0,
                             nullptr, 0) == RRSetConfigSuccess;
    }
  }
  if (now->Width != former.Width || now->Height != former.Height) {
    XRRSetScreenSize(display, state_->root, former.Width, former.Height, former.MillimetreWidth,
                     former.MillimetreHeight);
  }
  for (std::size_t i = 0; i < former.Crtcs.size(); ++i) {
    const TCrtcSetting& was = former.Crtcs[i];
    if (was == now->Crtcs[i]) continue;
    auto outputs = was.Outputs;
    ok &= XRRSetCrtcConfig(display, resources, was.Crtc, CurrentTime, was.X, was.Y, was.Mode,
                           static_cast<Rotation>(was.Rotation), outputs.data(),
                           static_cast<int>(outputs.size())) == RRSetConfigSuccess;
  }
  XUngrabServer(display);
  XSync(display, False);
  XRRFreeScreenResources(resources);
  return ok;
}

}  // namespace platform::x11
