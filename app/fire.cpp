#include "app/fire.h"

#include <cstdlib>

#include "field/step_life.h"
#include "render/apply_glow.h"
#include "render/present_frame.h"
#include "simd/kernel_set.h"

namespace app {

TMForm::TMForm(platform::TApplication& application)
    : platform::TForm(application), MDXDraw(application, *this), MDXTimer(application) {
  // The rest of the design needs no code, as every platform gives it anyway:
  // - the window is the full-screen display's: no frame or system icons (bsNone), no place of
  //   its own (Left 227, Top 154, poScreenCenter), the display's size, black around the picture,
  //   no text (its font);
  // - the display covers the whole window and its back surface has the mode's size
  //   (kDisplayMode); every backend shows it full screen, stretched, from system memory
  //   (doFullScreen, doStretch, doSystemMemory), accelerated as the system sees fit (doHardware);
  // - no page flipping, no wait for the vertical blank, no retained mode: how every backend
  //   presents, as the fixed settings say (saver_settings.h).
  Caption = kSaverTitle;
  OnCreate = [this](platform::TObject* sender) { FormCreate(sender); };
  OnKeyPress = [this](platform::TObject* sender, char32_t& key) { FormKeyPress(sender, key); };

  MDXDraw.AutoInitialize = true;
  // Fixed size and depth: the exact mode is tried first, before the fallbacks.
  MDXDraw.Display = {.Width = kDisplayMode.Width,
                     .Height = kDisplayMode.Height,
                     .BitCount = kDisplayMode.BitCount,
                     .FixedBitCount = true,
                     .FixedSize = true};
  MDXDraw.OnMouseMove = [this](platform::TObject* sender, platform::TShiftState shift, int x,
                               int y) { MDXDrawMouseMove(sender, shift, x, y); };

  MDXTimer.Interval = 33;
  MDXTimer.ActiveOnly = true;
  MDXTimer.SetEnabled(false);
  MDXTimer.OnTimer = [this](platform::TObject* sender, int lag) { MDXTimerTimer(sender, lag); };

  // The one choice of kernels, stored in the field: every routine of a frame reads it there, and
  // the display is handed it with each frame (PresentFrame).
  Field.Kernels = simd::BestKernelSet();
}

void TMForm::FormCreate(platform::TObject* /*Sender*/) {
  ExitArmed = false;
  HideCursor();
  FrameCount = 0;
  InitBuffers();
  MDXTimer.SetEnabled(true);
  // After the first disc: that disc is always drawn from the start state and is the same on
  // every run; the discs that follow differ.
  SeedRandomFromClock();
}

void TMForm::HideCursor() {
  // The display count may start anywhere; keep hiding until it is negative.
  while (Application.System().ShowCursor(false) >= 0) {
  }
}

void TMForm::InitSettings() {
  // The presenting switches need nothing applied: every backend already presents that way.
  SaverSettings = kSaverSettings;
  Field.CellChannel = SaverSettings.CellChannel;
}

void TMForm::InitBuffers() {
  InitSettings();
  field::InitBuffers(Field, RandomSource);
}

void TMForm::SeedRandomFromClock() {
  platform::TSystemCalls& system = Application.System();
  std::int64_t counter = 0;
  if (system.QueryPerformanceCounter(counter)) {
    RandomSource.Seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(counter));
  } else {
    RandomSource.Seed = system.GetTickCount();
  }
}

void TMForm::MDXTimerTimer(platform::TObject* /*Sender*/, int /*LagCount*/) {
  // One generation per tick, however late it comes.
  StepGeneration();
  render::ApplyGlow(Field);
  render::PresentFrame(MDXDraw, Field.ScreenBitmap, Field.Kernels);
}

void TMForm::StepGeneration() {
  // The warm-up is looked at before the step counts itself.
  if (FrameCount >= kWarmUpFrames) ExitArmed = true;
  field::StepLife(Field, RandomSource, FrameCount);
}

void TMForm::FormKeyPress(platform::TObject* /*Sender*/, char32_t& /*Key*/) {
  if (ExitArmed) Application.Terminate();
}

void TMForm::MDXDrawMouseMove(platform::TObject* /*Sender*/, platform::TShiftState /*Shift*/, int X,
                              int Y) {
  // In 64 bits the distance is exact for any pair of 32-bit coordinates.
  const std::int64_t distance =
      std::llabs(std::int64_t{X} - LastMouseX) + std::llabs(std::int64_t{Y} - LastMouseY);
  if (distance > kPointerMoveThreshold && ExitArmed) Application.Terminate();
  LastMouseX = X;
  LastMouseY = Y;
}

}  // namespace app
