// The main form: start-up order, settings, the tick, and the exit rule.
#include "app/fire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "reference/reference_saver.h"
#include "testkit.h"

namespace {

using platform::TEvent;

TEST(FormCreate, HidesThePointerWhateverItsCountWas) {
  struct Case {
    int before;
    int calls;
  };
  for (const Case c : {Case{0, 1}, Case{3, 4}, Case{-2, 1}}) {
    testkit::OffscreenSaver saver(
        false, [&](platform::offscreen::TOffscreenBackend& b) { b.SetCursorCount(c.before); });
    EXPECT_EQ(saver.backend->ShowCursorCalls(), c.calls) << "count before " << c.before;
    EXPECT_LT(saver.backend->CursorCount(), 0);
  }
}

TEST(FormCreate, DrawsTheFirstDiscFromSeedZeroThenSeedsFromTheClock) {
  struct Case {
    std::optional<std::int64_t> counter;
    std::uint32_t tickCount;
    std::uint32_t seed;
  };
  for (const Case c : {Case{0x1234'5678'9ABC'DEF0, 77, 0x9ABCDEF0u}, Case{std::nullopt, 77, 77u}}) {
    testkit::OffscreenSaver saver(false, [&](platform::offscreen::TOffscreenBackend& b) {
      b.SetPerformanceCounter(c.counter);
      b.SetTickCount(c.tickCount);
    });
    EXPECT_EQ(testkit::LiveCells(saver.form->Field), 9988);
    EXPECT_EQ(saver.form->RandomSource.Seed, c.seed);
    EXPECT_EQ(saver.form->FrameCount, 0);
    EXPECT_FALSE(saver.form->ExitArmed);
    EXPECT_TRUE(saver.form->MDXTimer.Enabled());
  }
}

TEST(FormCreate, AppliesTheFixedSettingsBeforeTheDisplayIsSetUp) {
  testkit::OffscreenSaver saver(false);
  app::TMForm& form = *saver.form;
  EXPECT_EQ(form.Field.CellChannel, 1);
  EXPECT_EQ(form.MDXTimer.Interval, 33);
  EXPECT_TRUE(form.MDXTimer.ActiveOnly);
  EXPECT_FALSE(form.MDXDraw.Initialized());

  saver.Show();
  const auto& request = saver.backend->LastRequest();
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->Caption, "Quorvane Screensaver");
  EXPECT_EQ(saver.backend->ApplicationTitle(), "Quorvane Screensaver");
  EXPECT_EQ(request->Width, 800);
  EXPECT_EQ(request->Height, 600);
  EXPECT_EQ(request->BitCount, 16);
  // The exact mode is the one tried first.
  EXPECT_TRUE(request->FixedSize);
  EXPECT_TRUE(request->FixedBitCount);
}

// Every tick shows exactly the reference's frame: its step, its glow and its composition, the
// credit line included, with discs landing on the way and the exit armed in the twelfth tick.
TEST(MDXTimerTimer, EachTickShowsTheReferenceFrame) {
  // A clock reading from which the second tick's draw lands a disc.
  std::uint32_t seed = 1;
  for (;; ++seed) {
    field::TRandomSource probe;
    probe.Seed = seed;
    if (probe.Random(20) != 0 && probe.Random(20) == 0) break;
  }
  testkit::OffscreenSaver saver(true, [seed](platform::offscreen::TOffscreenBackend& b) {
    b.SetPerformanceCounter(std::int64_t{seed});
  });
  saver.Show();
  // The reference draws on a display of its own, with the same text renderer.
  testkit::OffscreenSaver drawing(true);
  drawing.Show();
  auto expected = testkit::MakeField();
  testkit::CopyImages(saver.form->Field, *expected);
  field::TRandomSource random;
  random.Seed = saver.form->RandomSource.Seed;
  reference::TWarmUp warmUp;
  const platform::TSurfaceMemory surface = drawing.form->MDXDraw.Surface().MemoryForDirectWrites();
  for (int tick = 1; tick <= 14; ++tick) {
    saver.Tick();
    reference::StepLife(*expected, random, warmUp);
    reference::ApplyGlow(*expected);
    reference::ComposeFrame(drawing.form->MDXDraw, expected->ScreenBitmap);
    ASSERT_TRUE(testkit::SameImages(saver.form->Field, *expected)) << "tick " << tick;
    EXPECT_EQ(saver.backend->Flips(), tick);
    const std::vector<std::uint16_t>& screen = saver.backend->Screen();
    ASSERT_EQ(screen.size(), 800u * 600u);
    for (int y = 0; y < 600; ++y) {
      ASSERT_TRUE(std::equal(surface.Row(y), surface.Row(y) + 800, &screen[y * 800u]))
          << "tick " << tick << ", row " << y;
    }
    EXPECT_EQ(saver.form->ExitArmed, warmUp.ExitArmed) << "tick " << tick;
  }
  EXPECT_TRUE(saver.form->ExitArmed);
}

TEST(MDXTimerTimer, ArmsTheExitInTheTwelfthTickAndKeepsCounting) {
  testkit::OffscreenSaver saver(false);
  saver.Show();
  for (int tick = 1; tick <= 11; ++tick) {
    saver.Tick();
    ASSERT_FALSE(saver.form->ExitArmed) << "tick " << tick;
    ASSERT_EQ(saver.form->FrameCount, tick);
  }
  saver.Tick();
  EXPECT_TRUE(saver.form->ExitArmed);
  for (int tick = 13; tick <= 20; ++tick) saver.Tick();
  EXPECT_EQ(saver.form->FrameCount, 20);
  EXPECT_TRUE(saver.form->ExitArmed);
}

// Input handled by the form directly, after `ticks` ticks.
struct ExitCase {
  const char* name;
  int ticks;
  std::vector<TEvent> events;
  bool ends;
  friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

TEvent Key(char32_t k) {
  return TEvent{TEvent::Kind::KeyPress, k};
}
TEvent Move(int x, int y) {
  return TEvent{TEvent::Kind::MouseMove, 0, x, y};
}

class ExitRule : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitRule, EndsOnlyAfterTheWarmUpAndOnlyForEnoughInput) {
  const ExitCase& c = GetParam();
  testkit::OffscreenSaver saver(false);
  saver.Show();
  for (int i = 0; i < c.ticks; ++i) saver.Tick();
  for (const TEvent& e : c.events) {
    if (e.Type == TEvent::Kind::KeyPress) {
      saver.form->KeyPress(e.Key);
    } else {
      saver.form->MDXDraw.MouseMove(e.X, e.Y);
    }
  }
  EXPECT_EQ(saver.app.Terminated(), c.ends);
  if (!c.events.empty() && c.events.back().Type == TEvent::Kind::MouseMove) {
    // The handler always records the position, also when it ends the program.
    EXPECT_EQ(saver.form->LastMouseX, c.events.back().X);
    EXPECT_EQ(saver.form->LastMouseY, c.events.back().Y);
  }
}

std::vector<TEvent> SlowWalk() {
  std::vector<TEvent> walk;
  // From the origin, 3 across and 1 up or down at each step: 4 at most between events.
  for (int i = 0; i <= 200; ++i) walk.push_back(Move(3 * i, i % 2));
  return walk;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExitRule,
    testing::Values(ExitCase{"KeyDuringWarmUp", 11, {Key('a')}, false},
                    ExitCase{"KeyInTwelfthTick", 12, {Key('a')}, true},
                    ExitCase{"BigMoveDuringWarmUp", 11, {Move(400, 300)}, false},
                    ExitCase{"FirstMoveMeasuredFromOrigin", 12, {Move(400, 300)}, true},
                    ExitCase{"MoveOfFourDoesNotEnd", 12, {Move(2, 2)}, false},
                    ExitCase{"MoveOfFiveEnds", 12, {Move(2, 2), Move(5, 4)}, true},
                    ExitCase{"SlowWalkNeverEnds", 20, SlowWalk(), false},
                    ExitCase{"ExtremeCoordinatesDoNotOverflow",
                             12,
                             {Move(INT_MIN, INT_MIN), Move(INT_MAX, INT_MAX)},
                             true}),
    testkit::CaseName());

// A big move before any tick or in the last tick of the warm-up is ignored but recorded: once
// armed, distances count from there, so a move of 4 from it goes on and one of 5 ends.
TEST(ExitRule, PositionRecordedDuringTheWarmUpIsTheBaseAfterIt) {
  for (int ticksBefore : {0, 11}) {
    testkit::OffscreenSaver saver(false);
    saver.Show();
    for (int i = 0; i < ticksBefore; ++i) saver.Tick();
    saver.form->MDXDraw.MouseMove(400, 300);
    EXPECT_FALSE(saver.app.Terminated()) << ticksBefore;
    for (int i = ticksBefore; i < 12; ++i) saver.Tick();
    ASSERT_TRUE(saver.form->ExitArmed);
    saver.form->MDXDraw.MouseMove(402, 302);
    EXPECT_FALSE(saver.app.Terminated()) << ticksBefore;
    saver.form->MDXDraw.MouseMove(405, 304);
    EXPECT_TRUE(saver.app.Terminated()) << ticksBefore;
  }
}

TEST(SaverRun, KeyAfterTheWarmUpEndsTheLoopAndGivesTheScreenBack) {
  testkit::OffscreenSaver saver(false);
  saver.backend->Post(200, Key('x'));  // during the warm-up: ignored
  saver.backend->Post(500, Key('x'));
  saver.backend->CloseAt(5000);
  EXPECT_EQ(saver.app.Run(), 0);
  EXPECT_FALSE(saver.backend->ClosedByScript());
  EXPECT_EQ(saver.backend->Now(), 500u);
  EXPECT_EQ(saver.backend->Flips(), 15);
  EXPECT_FALSE(saver.backend->DisplayOpen());
}

TEST(SaverRun, PointerJumpAfterTheWarmUpEndsItButASlowWalkDoesNot) {
  testkit::OffscreenSaver saver(false);
  for (int i = 0; i < 100; ++i) saver.backend->Post(10 * i, Move(3 * i, 10));
  saver.backend->Post(1500, Move(400, 300));
  saver.backend->CloseAt(5000);
  EXPECT_EQ(saver.app.Run(), 0);
  EXPECT_FALSE(saver.backend->ClosedByScript());
  EXPECT_EQ(saver.backend->Now(), 1500u);
}

TEST(SaverRun, ErrorInsideATickIsShownAfterTheDisplayIsGivenBack) {
  testkit::OffscreenSaver saver(
      false, [](platform::offscreen::TOffscreenBackend& b) { b.FailFlipAfter(3); });
  saver.backend->CloseAt(5000);
  EXPECT_EQ(saver.app.Run(), 1);
  EXPECT_FALSE(saver.backend->ClosedByScript());
  EXPECT_EQ(saver.backend->Flips(), 3);
  EXPECT_FALSE(saver.backend->DisplayOpen());
  ASSERT_EQ(saver.backend->ErrorBoxes().size(), 1u);
  EXPECT_EQ(saver.backend->ErrorBoxes()[0], "Quorvane Screensaver: the display was lost");
}

// Only a display that refuses every mode gets the component's fixed message; any other failure
// reaches the user as the backend named it.
TEST(SaverRun, DisplayFailureShowsTheErrorThatFitsItAndFails) {
  const struct {
    std::function<void(platform::offscreen::TOffscreenBackend&)> fail;
    const char* shown;
  } cases[] = {
      {[](platform::offscreen::TOffscreenBackend& b) { b.RefuseDisplay(); },
       "Quorvane Screensaver: Display mode cannot be changed (800x600 16bit)"},
      {[](platform::offscreen::TOffscreenBackend& b) {
         b.FailDisplay("cannot create the window (no memory)");
       },
       "Quorvane Screensaver: cannot create the window (no memory)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    testkit::OffscreenSaver saver(false, c.fail);
    EXPECT_EQ(saver.app.Run(), 1);
    ASSERT_EQ(saver.backend->ErrorBoxes().size(), 1u);
    EXPECT_EQ(saver.backend->ErrorBoxes()[0], c.shown);
    EXPECT_EQ(saver.backend->Flips(), 0);
  }
}

}  // namespace
