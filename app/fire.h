// TMForm: the saver's one window. It hosts the full-screen display MDXDraw and the frame timer
// MDXTimer, holds all of the saver's state, turns every timer tick into one frame and ends the
// program on user input once the warm-up has passed.
#pragma once

#include <cstdint>

#include "app/saver_settings.h"
#include "field/cell_field.h"
#include "field/random_source.h"
#include "platform/framework/application.h"
#include "platform/framework/dxdraw.h"
#include "platform/framework/dxtimer.h"
#include "platform/framework/forms.h"

namespace app {

inline constexpr const char* kSaverTitle = "Quorvane Screensaver";

class TMForm : public platform::TForm {
 public:
  explicit TMForm(platform::TApplication& application);

  field::TCellField Field;
  platform::TDXDraw MDXDraw;
  platform::TDXTimer MDXTimer;

  // Event handlers.
  void FormCreate(platform::TObject* Sender);
  void FormKeyPress(platform::TObject* Sender, char32_t& Key);
  void MDXDrawMouseMove(platform::TObject* Sender, platform::TShiftState Shift, int X, int Y);
  void MDXTimerTimer(platform::TObject* Sender, int LagCount);

  void InitSettings();
  void InitBuffers();
  void HideCursor();
  // The tick's first part: arms the exit once the warm-up has passed, then one generation step.
  // The picture is left as it was.
  void StepGeneration();

  TSaverSettings SaverSettings;
  field::TRandomSource RandomSource;
  // Generation steps begun; StepLife adds each one and saturates at the largest 32-bit value.
  std::int32_t FrameCount = 0;
  // Input may end the saver; set once the warm-up has passed, never cleared.
  bool ExitArmed = false;
  std::int32_t LastMouseX = 0;
  std::int32_t LastMouseY = 0;

 private:
  void SeedRandomFromClock();
};

}  // namespace app
