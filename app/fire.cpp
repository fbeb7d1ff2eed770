#include "app/fire.h"

#include <cstdlib>

#include "field/seed_disc.h"
#include "render/apply_glow.h"
#include "render/present_frame.h"

namespace app {

using platform::TDXDrawOption;

TMForm::TMForm(platform::TApplication& application)
    : platform::TForm(application), MDXDraw(application, *this), MDXTimer(application) {
  Caption = kSaverTitle;
  BorderStyle = platform::TFormBorderStyle::bsNone;
  BorderIcons = {.biSystemMenu = true, .biMinimize = true, .biMaximize = false, .biHelp = false};
  Color = platform::clBlack;
  Left = 227;
  Top = 154;
  ClientWidth = 800;
  ClientHeight = 603;
  Position = platform::TPosition::poScreenCenter;
  FontName = "MS Sans Serif";
  FontHeight = -11;
  OnCreate = [this](platform::TObject* sender) { FormCreate(sender); };
  OnKeyPress = [this](platform::TObject* sender, char32_t& key) { FormKeyPress(sender, key); };

  MDXDraw.Left = 0;
  MDXDraw.Top = 0;
  MDXDraw.Width = 800;
  MDXDraw.Height = 600;
  MDXDraw.AutoInitialize = true;
  MDXDraw.AutoSize = true;
  MDXDraw.Color = platform::clBtnFace;
  MDXDraw.Display = {.Width = 800,
                     .Height = 600,
                     .BitCount = 16,
                     .FixedBitCount = true,
                     .FixedRatio = true,
                     .FixedSize = true};
  MDXDraw.SurfaceWidth = 800;
  MDXDraw.SurfaceHeight = 600;
  MDXDraw.Options = {TDXDrawOption::doFullScreen,   TDXDrawOption::doSystemMemory,
                     TDXDrawOption::doStretch,      TDXDrawOption::doFlip,
                     TDXDrawOption::doRetainedMode, TDXDrawOption::doHardware};
  MDXDraw.TabOrder = 0;
  MDXDraw.OnMouseMove = [this](platform::TObject* sender, platform::TShiftState shift, int x,
                               int y) { MDXDrawMouseMove(sender, shift, x, y); };

  MDXTimer.Interval = 33;
  MDXTimer.ActiveOnly = true;
  MDXTimer.SetEnabled(false);
  MDXTimer.OnTimer = [this](platform::TObject* sender, int lag) { MDXTimerTimer(sender, lag); };
}

void TMForm::FormCreate(platform::TObject* /*Sender*/) {
  WarmUp.ExitArmed = false;
  HideCursor();
  WarmUp.FrameCount = 0;
  InitBuffers();
  MDXTimer.SetEnabled(true);
  // After the first disc: that disc is always drawn from the start state and is the same on
  // every run; the discs that follow differ.
  SeedRandomFromClock();
}

void TMForm::HideCursor() {
  // The display count may start anywhere; keep hiding until it is negative.
  while (Application.Backend().ShowCursor(false) >= 0) {
  }
}

void TMForm::InitSettings() {
  SaverSettings = kSaverSettings;
  Field.CellChannel = SaverSettings.CellChannel;
  auto apply = [this](bool on, TDXDrawOption option) {
    if (on) {
      MDXDraw.Options.Include(option);
    } else {
      MDXDraw.Options.Exclude(option);
    }
  };
  apply(SaverSettings.WaitVBlank, TDXDrawOption::doWaitVBlank);
  apply(SaverSettings.UseFlip, TDXDrawOption::doFlip);
  apply(SaverSettings.UseRetainedMode, TDXDrawOption::doRetainedMode);
}

void TMForm::InitBuffers() {
  InitSettings();
  field::InitBuffers(Field, RandomSource);
}

void TMForm::SeedRandomFromClock() {
  platform::TBackend& backend = Application.Backend();
  std::int64_t counter = 0;
  if (backend.QueryPerformanceCounter(counter)) {
    RandomSource.Seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(counter));
  } else {
    RandomSource.Seed = backend.GetTickCount();
  }
}

void TMForm::MDXTimerTimer(platform::TObject* /*Sender*/, int /*LagCount*/) {
  // One generation per tick, however late it comes.
  field::StepLife(Field, RandomSource, WarmUp);
  render::ApplyGlow(Field);
  render::PresentFrame(MDXDraw, Field.ScreenBitmap);
}

void TMForm::FormKeyPress(platform::TObject* /*Sender*/, char32_t& /*Key*/) {
  if (WarmUp.ExitArmed) Application.Terminate();
}

void TMForm::MDXDrawMouseMove(platform::TObject* /*Sender*/, platform::TShiftState /*Shift*/, int X,
                              int Y) {
  // In 64 bits the distance is exact for any pair of 32-bit coordinates.
  const std::int64_t distance =
      std::llabs(std::int64_t{X} - LastMouseX) + std::llabs(std::int64_t{Y} - LastMouseY);
  if (distance > 4 && WarmUp.ExitArmed) Application.Terminate();
  LastMouseX = X;
  LastMouseY = Y;
}

}  // namespace app
