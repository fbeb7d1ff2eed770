#include "platform/offscreen/offscreen_backend.h"

#include <algorithm>

#include "platform/framework/errors.h"
#if QUORVANE_HAVE_TTF
#include "platform/ttf/ttf_text.h"
#endif

namespace platform::offscreen {

class TOffscreenBackend::TDevice : public TPaintedTextDisplay {
 public:
  TDevice(TOffscreenBackend& owner, int width, int height)
      : TPaintedTextDisplay(owner.text_.get()),
        owner_(owner),
        width_(width),
        height_(height),
        back_(static_cast<std::size_t>(width) * height, 0) {
    owner_.displayOpen_ = true;
  }
  ~TDevice() override { owner_.displayOpen_ = false; }

  TSurfaceMemory BackSurface() override { return {back_.data(), width_, width_, height_}; }

  // The surface is kept as it is: nothing to convert or scale.
  void Flip(simd::TKernelSet /*kernels*/) override {
    if (owner_.failFlipAfter_ && owner_.flips_ >= *owner_.failFlipAfter_) {
      throw EPlatformError("the display was lost");
    }
    owner_.screen_ = back_;
    ++owner_.flips_;
    owner_.now_ += owner_.frameCost_;
  }

 private:
  TOffscreenBackend& owner_;
  int width_;
  int height_;
  std::vector<std::uint16_t> back_;
};

TOffscreenBackend::TOffscreenBackend(bool withText) {
#if QUORVANE_HAVE_TTF
  if (withText) {
    auto text = std::make_unique<ttf::TTrueTypeText>();
    if (text->Available()) text_ = std::move(text);
  }
#else
  // Built without a font renderer: frames are drawn without text.
  static_cast<void>(withText);
#endif
}

TOffscreenBackend::~TOffscreenBackend() = default;

bool TOffscreenBackend::HasFont() const {
  return text_ != nullptr;
}

void TOffscreenBackend::Post(std::uint64_t atMs, const TEvent& event) {
  // Stable: events for the same time arrive in the order they were posted.
  auto it = std::upper_bound(script_.begin(), script_.end(), atMs,
                             [](std::uint64_t at, const TScheduled& s) { return at < s.at; });
  script_.insert(it, TScheduled{atMs, event});
}

std::unique_ptr<TDisplayDevice> TOffscreenBackend::OpenDisplay(const TDisplayRequest& request) {
  lastRequest_ = request;
  if (refuseDisplay_) throw EDisplayModeRefused("no display mode");
  if (displayFailure_) throw EPlatformError(*displayFailure_);
  return std::make_unique<TDevice>(*this, request.Width, request.Height);
}

void TOffscreenBackend::TakeEvents(const TWait& wait) {
  // Virtual time runs forward only; an event scheduled in the past is simply due now.
  const auto deadline =
      wait.TimeoutMs ? std::optional<std::uint64_t>(wait.Begun + *wait.TimeoutMs) : std::nullopt;
  if (!script_.empty() && (!deadline || script_.front().at <= *deadline)) {
    if (script_.front().at > now_) now_ = script_.front().at;
    TQueuedBackend::Post(script_.front().event);
    script_.pop_front();
  } else if (closeAt_ && (!deadline || *closeAt_ <= *deadline)) {
    now_ = std::max(now_, *closeAt_);
    closeAt_.reset();
    closedByScript_ = true;
    TQueuedBackend::Post(TEvent{TEvent::Kind::Close});
  } else if (!deadline) {
    // Nothing will ever happen: a real loop would sleep for ever. Close instead of hanging.
    closedByScript_ = true;
    TQueuedBackend::Post(TEvent{TEvent::Kind::Close});
  }
}

void TOffscreenBackend::Sleep(std::optional<std::uint32_t> waitMs) {
  // Only a timed wait with nothing due before its end sleeps: the clock jumps to that end.
  if (waitMs) now_ += *waitMs;
}

std::uint32_t TOffscreenBackend::MillisecondsLeft(const TWait& wait) const {
  const std::uint64_t deadline = wait.Begun + wait.TimeoutMs.value_or(0);
  return deadline > now_ ? static_cast<std::uint32_t>(deadline - now_) : 0;
}

int TOffscreenBackend::ShowCursor(bool show) {
  ++showCursorCalls_;
  return TQueuedBackend::ShowCursor(show);
}

bool TOffscreenBackend::QueryPerformanceCounter(std::int64_t& count) {
  if (!performanceCounter_) return false;
  count = *performanceCounter_;
  return true;
}

void TOffscreenBackend::ShowErrorBox(const std::string& title, const std::string& message) {
  // A box shown over a display that still holds the screen would be hidden from the user.
  errorBoxes_.push_back(title + ": " + message + (displayOpen_ ? " (over the open display)" : ""));
}

}  // namespace platform::offscreen
