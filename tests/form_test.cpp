// The main form: start-up order, settings, the tick, and the exit rule.
#include "app/fire.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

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
        false, [&](platform::OffscreenBackend& b) { b.SetCursorCount(c.before); });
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
    testkit::OffscreenSaver saver(false, [&](platform::OffscreenBackend& b) {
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

TEST(MDXTimerTimer, StepsGlowsAndPresentsOneFrame) {
  testkit::OffscreenSaver saver(false);
  saver.Show();
  saver.Tick();
  EXPECT_EQ(saver.form->FrameCount, 1);
  EXPECT_EQ(saver.backend->Flips(), 1);
  // The picture on screen is the glowing copy: bright green somewhere, never red or blue.
  bool lit = false;
  for (std::uint16_t p : saver.backend->Screen()) {
    ASSERT_EQ(p & ~0x07E0, 0);
    lit |= p != 0;
  }
  EXPECT_TRUE(lit);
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
                    ExitCase{"WarmUpMovesStillRecorded", 11, {Move(400, 300)}, false},
                    ExitCase{"SlowWalkNeverEnds", 20, SlowWalk(), false},
                    ExitCase{"ExtremeCoordinatesDoNotOverflow",
                             12,
                             {Move(INT_MIN, INT_MIN), Move(INT_MAX, INT_MAX)},
                             true}),
    testkit::CaseName());

TEST(ExitRule, PositionRecordedDuringTheWarmUpIsTheBaseAfterIt) {
  testkit::OffscreenSaver saver(false);
  saver.Show();
  saver.form->MDXDraw.MouseMove(400, 300);
  for (int i = 0; i < 12; ++i) saver.Tick();
  saver.form->MDXDraw.MouseMove(402, 302);
  EXPECT_FALSE(saver.app.Terminated());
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
  testkit::OffscreenSaver saver(false, [](platform::OffscreenBackend& b) { b.FailFlipAfter(3); });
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
    std::function<void(platform::OffscreenBackend&)> fail;
    const char* shown;
  } cases[] = {
      {[](platform::OffscreenBackend& b) { b.RefuseDisplay(); },
       "Quorvane Screensaver: Display mode cannot be changed (800x600 16bit)"},
      {[](platform::OffscreenBackend& b) { b.FailDisplay("cannot create the window (no memory)"); },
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
