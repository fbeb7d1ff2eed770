// quorvane-timing: the per-frame routines of one kernel set and of the plain reference, timed in
// turn on the same field, medians printed. Its output and options: README.md, Developer tools.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_field.h"
#include "field/step_life.h"
#include "harness/kernels.h"
#include "harness/tick.h"
#include "reference/reference_saver.h"
#include "render/apply_glow.h"
#include "render/present_frame.h"

namespace {

// Being odd, this gives Median a true middle: of 31 sorted times it takes index 15, with 15 on
// either side.
constexpr int kRepetitions = 31;
constexpr int kMaxGenerations = 100000;

struct Options {
  // The dereference relies on KernelSetArgument accepting "auto"; Parse checks the result for
  // names that come from the command line.
  harness::TKernelSet kernels = *harness::KernelSetArgument("auto");
  int generations = bench::kTwentySeconds;
};

// Returns the exit status as well as printing, so that main can end with it directly; a kernel set
// that cannot run ends with the same 2.
int Usage(const std::string& message) {
  std::fprintf(stderr,
               "quorvane-timing: %s (usage: quorvane-timing [--kernels auto|plain|portable|avx2] "
               "[--generations N])\n",
               message.c_str());
  return 2;
}

// Both images of the field, to start every repetition from.
struct Snapshot {
  // Rows are copied through the field's row pointers, so they may lie anywhere in memory; here row
  // y starts at byte y * kRowBytes.
  explicit Snapshot(field::TCellField& f) {
    for (int y = 0; y < field::kFieldHeight; ++y) {
      std::copy(f.LifeRows[y], f.LifeRows[y] + kRowBytes, life.begin() + y * kRowBytes);
      std::copy(f.ScreenRows[y], f.ScreenRows[y] + kRowBytes, screen.begin() + y * kRowBytes);
    }
  }
  // Writes back the pixels of the two images and nothing else, so the kernel set pinned in main
  // stays in force between repetitions.
  void Restore(field::TCellField& f) const {
    for (int y = 0; y < field::kFieldHeight; ++y) {
      std::copy(life.begin() + y * kRowBytes, life.begin() + (y + 1) * kRowBytes, f.LifeRows[y]);
      std::copy(screen.begin() + y * kRowBytes, screen.begin() + (y + 1) * kRowBytes,
                f.ScreenRows[y]);
    }
  }
  static constexpr int kRowBytes = field::kFieldWidth * field::kBytesPerPixel;
  std::vector<std::uint8_t> life = std::vector<std::uint8_t>(field::kFieldHeight * kRowBytes);
  std::vector<std::uint8_t> screen = std::vector<std::uint8_t>(field::kFieldHeight * kRowBytes);
};

using TRoutine = void (*)(app::TMForm&, field::TRandomSource&);

void ProductStep(app::TMForm& f, field::TRandomSource& r) {
  // A throwaway step counter: every repetition starts from zero and the form's own FrameCount is
  // left alone.
  std::int32_t w = 0;
  field::StepLife(f.Field, r, w);
}
void ReferenceStep(app::TMForm& f, field::TRandomSource& r) {
  reference::TWarmUp w;
  reference::StepLife(f.Field, r, w);
}
void ProductGlow(app::TMForm& f, field::TRandomSource&) {
  render::ApplyGlow(f.Field);
}
void ReferenceGlow(app::TMForm& f, field::TRandomSource&) {
  reference::ApplyGlow(f.Field);
}
void ProductCompose(app::TMForm& f, field::TRandomSource&) {
  render::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap, f.Field.Kernels);
}
void ReferenceCompose(app::TMForm& f, field::TRandomSource&) {
  reference::ComposeFrame(f.MDXDraw, f.Field.ScreenBitmap);
}
void ProductTick(app::TMForm& f, field::TRandomSource& r) {
  std::int32_t w = 0;
  harness::TickWithoutFlip(f, r, w);
}
void ReferenceTick(app::TMForm& f, field::TRandomSource& r) {
  reference::TWarmUp w;
  harness::ReferenceTickWithoutFlip(f, r, w);
}

struct Routine {
  const char* name;
  TRoutine product, reference;
};
constexpr Routine kRoutines[] = {{"step", ProductStep, ReferenceStep},
                                 {"glow", ProductGlow, ReferenceGlow},
                                 {"compose", ProductCompose, ReferenceCompose},
                                 {"tick", ProductTick, ReferenceTick}};

// Nanoseconds of one run of `routine` from the snapshot.
std::int64_t TimeOnce(bench::Saver& saver, const Snapshot& snapshot, TRoutine routine) {
  app::TMForm& form = *saver.form;
  snapshot.Restore(form.Field);
  field::TRandomSource random = form.RandomSource;
  const auto start = std::chrono::steady_clock::now();
  routine(form, random);
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
}

// Takes its own copy because nth_element reorders the elements. The list must not be empty; with
// an even count the result would be the upper of the two middle values.
std::int64_t Median(std::vector<std::int64_t> times) {
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// Reads the arguments as pairs of option and value; a repeated option overrides the earlier one.
// `error` is written only when the result is empty.
std::optional<Options> Parse(int argc, char** argv, std::string& error) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option in last place has no value after it and is refused here, which keeps the argv[++i]
    // below within bounds.
    if (i + 1 >= argc || (arg != "--kernels" && arg != "--generations")) {
      error = "unknown or incomplete option '" + std::string(arg) + "'";
      return std::nullopt;
    }
    const std::string_view value = argv[++i];
    if (arg == "--kernels") {
      const auto set = harness::KernelSetArgument(value);
      if (!set) {
        error = "unknown kernel set '" + std::string(value) + "'";
        return std::nullopt;
      }
      options.kernels = *set;
    } else {
      int n = -1;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // from_chars stops at the first character it can't use, so the end must be checked too:
      // "60x" yields 60 but stops at the x and is refused. "-5" parses and fails the range test,
      // while an empty or overflowing value sets ec.
      if (ec != std::errc{} || end != value.data() + value.size() || n < 0 || n > kMaxGenerations) {
        error = "--generations takes a whole number from 0 to " + std::to_string(kMaxGenerations);
        return std::nullopt;
      }
      options.generations = n;
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> options = Parse(argc, argv, error);
  if (!options) return Usage(error);
  const harness::TKernelSet kernels = options->kernels;
  // An empty string means that the set can run; otherwise the text is the reason, reported before
  // any time goes into the warm-up.
  if (const std::string refused = harness::CannotRun(kernels); !refused.empty()) {
    std::fprintf(stderr, "quorvane-timing: %s\n", refused.c_str());
    return 2;
  }

  // The warm-up generations run here with the form's own choice of kernels; the requested set is
  // pinned afterwards and so affects only the timed runs.
  bench::Saver saver(options->generations);
  harness::PinKernelSet(*saver.form, kernels);
  const auto snapshot = std::make_unique<Snapshot>(saver.form->Field);

  std::printf("kernels=%s\n", harness::KernelSetName(kernels).c_str());
  for (const Routine& routine : kRoutines) {
    std::vector<std::int64_t> product, reference;
    // Product and reference alternate within each repetition, so a gradual change in the machine's
    // speed falls on both lists about equally.
    for (int i = 0; i < kRepetitions; ++i) {
      product.push_back(TimeOnce(saver, *snapshot, routine.product));
      reference.push_back(TimeOnce(saver, *snapshot, routine.reference));
    }
    std::printf("%s product_ns=%lld reference_ns=%lld\n", routine.name,
                static_cast<long long>(Median(product)), static_cast<long long>(Median(reference)));
  }
  return 0;
}
