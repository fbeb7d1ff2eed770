// quorvane-soak: runs a whole saver on the offscreen backend for many ticks (discs on, a fixed
// seed) and checks after every tick what must hold for ever:
//   - every cell of LifeBitmap is 0 or 200, and the border (columns 0-4 and 395-399, rows 0-4
//     and 296-299) is dead;
//   - every glow value in ScreenBitmap is at most 250;
//   - the blue and red bytes of both images are 0;
//   - resident memory does not grow after the first thousand ticks.
//   quorvane-soak [--ticks N] [--seed S]     (defaults: 1000000 ticks, seed 0x50AC)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "app/fire.h"
#include "platform/application.h"
#include "platform/offscreen/offscreen_backend.h"

namespace {

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * 4;  // 4 KiB pages
}

// The first broken rule, or an empty string.
std::string CheckImages(field::TCellField& f) {
  for (int y = 0; y < field::kFieldHeight; ++y) {
    const std::uint8_t* life = f.LifeRows[y];
    const std::uint8_t* screen = f.ScreenRows[y];
    for (int x = 0; x < field::kFieldWidth; ++x) {
      const std::uint8_t* cell = life + x * 3;
      const std::uint8_t* glow = screen + x * 3;
      const bool border = x < 5 || x > 394 || y < 5 || y > 295;
      if (cell[1] != 0 && cell[1] != 200) return "cell value " + std::to_string(cell[1]);
      if (border && cell[1] != 0) return "live border cell";
      if (glow[1] > 250) return "glow value " + std::to_string(glow[1]);
      if (cell[0] != 0 || cell[2] != 0 || glow[0] != 0 || glow[2] != 0) return "red or blue set";
    }
  }
  return {};
}

bool ParseArgument(const char* text, unsigned long long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 0);
  return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long ticks = 1000000;
  unsigned long long seed = 0x50AC;
  for (int i = 1; i < argc; i += 2) {
    const bool known = std::strcmp(argv[i], "--ticks") == 0 || std::strcmp(argv[i], "--seed") == 0;
    unsigned long long value = 0;
    if (!known || i + 1 >= argc || !ParseArgument(argv[i + 1], value)) {
      std::fprintf(stderr, "usage: quorvane-soak [--ticks N] [--seed S]\n");
      return 2;
    }
    (std::strcmp(argv[i], "--ticks") == 0 ? ticks : seed) = value;
  }

  auto owned = std::make_unique<platform::offscreen::TOffscreenBackend>();
  owned->SetPerformanceCounter(static_cast<std::int64_t>(seed));
  platform::TApplication application(std::move(owned));
  application.SetTitle(app::kSaverTitle);
  app::TMForm& form = application.CreateForm<app::TMForm>();
  application.ShowMainForm();

  long baseline = 0;
  long largest = 0;
  for (unsigned long long tick = 1; tick <= ticks; ++tick) {
    form.MDXTimerTimer(&form.MDXTimer, 1);
    const std::string broken = CheckImages(form.Field);
    if (!broken.empty()) {
      std::printf("FAIL: tick %llu: %s\n", tick, broken.c_str());
      return 1;
    }
    if (tick == 1000) baseline = ResidentKiB();
    if (tick > 1000 && tick % 1000 == 0) largest = std::max(largest, ResidentKiB());
  }
  const long final = ResidentKiB();
  std::printf("ticks: %llu, seed: %#llx\n", ticks, seed);
  if (ticks > 1000) {
    std::printf(
        "resident memory: %ld KiB after 1000 ticks, %ld KiB at most after, %ld KiB at end\n",
        baseline, largest, final);
    if (largest > baseline) {
      std::printf("FAIL: resident memory grew by %ld KiB\n", largest - baseline);
      return 1;
    }
  }
  std::printf("ok\n");
  return 0;
}
