// Drives a whole offscreen saver with arbitrary input: key presses, pointer moves with any 32-bit
// coordinates, activations, deactivations, clock jumps (backwards and across the 32-bit
// millisecond clock's wrap) and idle passes that may tick.
//
// Beside the sanitizers it checks the saver against a small model of its rules: the program ends
// exactly on the first key or large enough pointer move after the warm-up of eleven ticks, the
// timer ticks exactly when its interval has passed and never while the saver is inactive, and
// the first tick after reactivation comes a full interval later.
#include "tests/fuzz/fuzz_session.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/fire.h"
#include "field/step_life.h"
#include "platform/application.h"
#include "platform/offscreen/offscreen_backend.h"

namespace {

using platform::TEvent;

constexpr int kMaxOperations = 200;
constexpr int kMaxIdlePasses = 40;  // each may tick; enough to arm the exit several times over
constexpr std::uint32_t kInterval = 33;

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "saver_fuzzer: %s\n", what);
    std::abort();
  }
}

struct Model {
  int ticks = 0;
  bool active = true;
  std::uint32_t lastTick = 0;  // the timer was enabled when the 32-bit clock read 0
  std::int64_t lastX = 0;
  std::int64_t lastY = 0;
  bool Armed() const { return ticks >= 12; }
};

}  // namespace

namespace fuzz {

void RunSession(const std::uint8_t* data, std::size_t size, TTickWork work) {
  FuzzedDataProvider input(data, size);
  auto owned = std::make_unique<platform::offscreen::TOffscreenBackend>(/*withText=*/false);
  platform::offscreen::TOffscreenBackend& backend = *owned;
  // Virtual time starts far from both ends of its 64 bits, so that the clock jumps below (at most
  // 2^31 each) cross the 32-bit clock's wrap but never the virtual clock's own; the 32-bit clock
  // still reads 0 when the timer is enabled.
  backend.SetClock(std::uint64_t{1} << 40);
  platform::TApplication application(std::move(owned));
  application.SetTitle(app::kSaverTitle);
  app::TMForm& form = application.CreateForm<app::TMForm>();
  // Nothing is shown when the ticks only step, so the screen is not taken either: events reach
  // the form all the same.
  if (work == TTickWork::WholeFrame) application.ShowMainForm();
  // Ticks as the timer raised them, whatever each one does.
  int ticks = 0;
  auto wholeFrame = std::move(form.MDXTimer.OnTimer);
  form.MDXTimer.OnTimer = [&](platform::TObject* sender, int lag) {
    ++ticks;
    if (work == TTickWork::WholeFrame) {
      wholeFrame(sender, lag);
    } else {
      form.StepGeneration();
    }
  };

  Model model;
  int idlePasses = 0;
  for (int op = 0; op < kMaxOperations && input.remaining_bytes() > 0; ++op) {
    bool ends = false;
    const auto now = static_cast<std::uint32_t>(backend.Now());
    switch (input.ConsumeIntegralInRange<int>(0, 5)) {
      case 0:  // a key that types a character
        backend.Post(backend.Now(),
                     TEvent{TEvent::Kind::KeyPress, input.ConsumeIntegral<char32_t>()});
        ends = model.Armed();
        application.HandleMessage();
        break;
      case 1: {  // the pointer moves anywhere
        const auto x = input.ConsumeIntegral<std::int32_t>();
        const auto y = input.ConsumeIntegral<std::int32_t>();
        ends = model.Armed() && std::llabs(x - model.lastX) + std::llabs(y - model.lastY) > 4;
        model.lastX = x;
        model.lastY = y;
        backend.Post(backend.Now(), TEvent{TEvent::Kind::MouseMove, 0, x, y});
        application.HandleMessage();
        Check(form.LastMouseX == x && form.LastMouseY == y, "pointer position not recorded");
        break;
      }
      case 2:
        if (!model.active) model.lastTick = now;
        model.active = true;
        backend.Post(backend.Now(), TEvent{TEvent::Kind::Activate});
        application.HandleMessage();
        break;
      case 3:
        model.active = false;
        backend.Post(backend.Now(), TEvent{TEvent::Kind::Deactivate});
        application.HandleMessage();
        break;
      case 4:  // the clock jumps, forwards or back, possibly across the 32-bit wrap
        backend.SetClock(backend.Now() + static_cast<std::uint64_t>(static_cast<std::int64_t>(
                                             input.ConsumeIntegral<std::int32_t>())));
        break;
      case 5: {  // time passes, then the queue is idle
        if (++idlePasses > kMaxIdlePasses) break;
        backend.SetClock(backend.Now() + input.ConsumeIntegralInRange<std::uint32_t>(0, 100));
        const auto at = static_cast<std::uint32_t>(backend.Now());
        const bool due = model.active && at - model.lastTick >= kInterval;
        const int before = ticks;
        application.Idle();
        Check(ticks == before + (due ? 1 : 0),
              due ? "timer did not tick when due" : "timer ticked when not due or inactive");
        Check(backend.Flips() == (work == TTickWork::WholeFrame ? ticks : 0),
              "a frame shown that was not a tick's");
        if (due) {
          ++model.ticks;
          model.lastTick = at;
        }
        Check(form.ExitArmed == model.Armed(), "exit armed at the wrong tick");
        break;
      }
    }
    Check(application.Terminated() == ends,
          ends ? "input did not end the saver" : "saver ended without a reason");
    if (ends) break;
  }
}

}  // namespace fuzz
