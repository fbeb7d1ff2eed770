// quorvane-frames: the saver headless on the offscreen backend, one line of hashes a tick. Its
// output and options: README.md, Developer tools.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "harness/kernels.h"
#include "harness/saver.h"
#if QUORVANE_FRAMES_PNG
#include "png_file.h"
#endif

namespace {

// Turns the command line into one set of options, refuses kernels that cannot run here, then shows
// a headless saver and advances it tick by tick, printing after each tick the live cell count and
// hashes of the life and screen bitmaps. Bad arguments and refused kernels end the run with 2
// before a saver is built; a PNG that cannot be written or a failed flush ends it with 1.
struct Options {
  std::uint32_t seed = 0;
  std::uint64_t frames = 1;
  std::optional<harness::TKernelSet> kernels;  // none: the saver's own choice
  std::string png;
};

// Decimal or 0x-hex, no sign, no trailing junk, at most `max`.
std::optional<std::uint64_t> ParseNumber(std::string_view text, std::uint64_t max) {
  int base = 10;
  // A bare "0x" is too short to count as hex, so it is read as decimal and refused at the 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char ch : text) {
    int digit = -1;
    if (ch >= '0' && ch <= '9') digit = ch - '0';
    if (base == 16 && ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
    if (base == 16 && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
    if (digit < 0) return std::nullopt;
    // Tests value * base + digit <= max without computing it, so nothing can wrap. With max
    // 4294967295 and value 429496729, a digit 5 gives a bound of 429496729 and passes; a digit 6
    // gives 429496728 and is refused. Needs max to be at least the largest digit, 15.
    if (value > (max - static_cast<std::uint64_t>(digit)) / static_cast<std::uint64_t>(base)) {
      return std::nullopt;
    }
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  return value;
}

int Usage(const std::string& message) {
  std::fprintf(stderr,
               "quorvane-frames: %s (usage: quorvane-frames [--seed S] [--frames N] "
               "[--kernels auto|plain|portable|avx2] [--png FILE])\n",
               message.c_str());
  return 2;
}

// Reads each row through ScanLine, so the rows need not be adjacent in memory. Each byte is mixed
// in before the multiply, whose unsigned wrap is part of the hash.
std::uint64_t Fnv1a(const platform::TBitmap& image) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint8_t* row = image.ScanLine(y);
    for (std::size_t i = 0; i < image.RowBytes(); ++i) {
      hash ^= row[i];
      hash *= 0x100000001b3ull;
    }
  }
  return hash;
}

int LiveCells(app::TMForm& form) {
  int live = 0;
  for (int y = 0; y < field::kFieldHeight; ++y) {
    for (int x = 0; x < field::kFieldWidth; ++x) live += form.Field.LifeCell(x, y) != 0 ? 1 : 0;
  }
  return live;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag != "--seed" && flag != "--frames" && flag != "--kernels" && flag != "--png") {
      return Usage("unknown argument '" + std::string(flag) + "'");
    }
    // The next argument is taken as the value even if it looks like a flag: "--seed --frames"
    // fails as a bad number. A repeated flag overrides the earlier one.
    if (i + 1 >= argc) return Usage(std::string(flag) + " needs a value");
    const std::string_view value = argv[++i];
    if (flag == "--png") {
#if QUORVANE_FRAMES_PNG
      options.png = value;
      continue;
#else
      return Usage("--png is not available in this build");
#endif
    }
    if (flag == "--kernels") {
      options.kernels = harness::KernelSetArgument(value);
      if (!options.kernels) return Usage("unknown kernel set '" + std::string(value) + "'");
      continue;
    }
    // The seed's limit keeps the cast to 32 bits below lossless. Zero frames is accepted and
    // prints no lines.
    const auto number = ParseNumber(value, flag == "--seed" ? 0xFFFFFFFFull : 0xFFFFFFFFFFull);
    if (!number) {
      return Usage(std::string(flag) + " takes a whole number, not '" + std::string(value) + "'");
    }
    if (flag == "--seed") {
      options.seed = static_cast<std::uint32_t>(*number);
    } else {
      options.frames = *number;
    }
  }

  if (options.kernels) {
    const std::string refused = harness::CannotRun(*options.kernels);
    if (!refused.empty()) {
      std::fprintf(stderr, "quorvane-frames: %s\n", refused.c_str());
      return 2;
    }
  }

  // The clock's reading that seeds the source.
  harness::OffscreenSaver saver(true, [&](platform::offscreen::TOffscreenBackend& b) {
    b.SetPerformanceCounter(options.seed);
  });
  saver.Show();
  // Pinned before the first tick, so that every printed line comes from the requested kernels.
  if (options.kernels) harness::PinKernelSet(*saver.form, *options.kernels);
  app::TMForm& form = *saver.form;

  for (std::uint64_t tick = 1; tick <= options.frames; ++tick) {
    saver.Tick();
    std::printf("%" PRIu64 " live=%d life=%016" PRIx64 " screen=%016" PRIx64 "\n", tick,
                LiveCells(form), Fnv1a(form.Field.LifeBitmap), Fnv1a(form.Field.ScreenBitmap));
  }
#if QUORVANE_FRAMES_PNG
  // Saves only the screen left after the last tick.
  if (!options.png.empty()) {
    std::string error;
    if (!tools::WritePng565(options.png, saver.backend->Screen(), 800, 600, error)) {
      std::fprintf(stderr, "quorvane-frames: %s\n", error.c_str());
      return 1;
    }
  }
#endif
  // Output may still sit in the buffer, so a full disk or closed pipe can show up only here.
  return std::fflush(stdout) == 0 ? 0 : 1;
}
