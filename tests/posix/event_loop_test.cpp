// The Linux backends' one wait, with a pipe standing for the display's connection: what ends a
// sleep, when a pass over the queue is due, and when the signal pipe is read. A sleep that should
// end early and does not makes the test run into its CTest time-out.
#include "platform/posix/event_loop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::posix {
namespace {

// Far beyond the test's time-out: a pass is then due only when something comes.
constexpr std::uint64_t kNoTimedPass = 3'600'000;

// The display's side: a pipe whose read end is the descriptor, each byte written one event.
class TPipeSource : public TEventSource {
 public:
  TPipeSource() { EXPECT_EQ(pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0); }
  ~TPipeSource() override {
    for (const int fd : ends_) close(fd);
  }
  TPipeSource(const TPipeSource&) = delete;
  TPipeSource& operator=(const TPipeSource&) = delete;

  int Descriptor() const override { return ends_[0]; }
  bool ReadArrived() override {
    char bytes[16];
    bool arrived = false;
    while (read(ends_[0], bytes, sizeof bytes) > 0) arrived = true;
    return arrived;
  }
  void Send() const { ASSERT_EQ(write(ends_[1], "e", 1), 1); }

 private:
  int ends_[2] = {-1, -1};
};

struct TWatchedLoop {
  explicit TWatchedLoop(std::uint64_t passIntervalMs) : loop(clock, passIntervalMs) {
    auto owned = std::make_unique<TPipeSource>();
    source = owned.get();
    loop.Watch(std::move(owned));
  }
  TFrameClock clock;
  TEventLoop loop;
  TPipeSource* source = nullptr;  // owned by the loop
};

TEST(EventLoop, TakesBeforeTheFirstSleepOnlyWithNoFrameDueLater) {
  struct TCase {
    std::string name;
    bool watching;
    std::optional<std::uint32_t> timeoutMs;
    bool takes;
  };
  const TCase cases[] = {
      {"a frame due later", true, 33, false},
      {"a frame due now", true, 0, true},
      {"no frame due", true, std::nullopt, true},
      {"no source, a frame due later", false, 33, true},
  };
  for (const TCase& c : cases) {
    const TFrameClock clock;
    TEventLoop loop(clock);
    if (c.watching) loop.Watch(std::make_unique<TPipeSource>());
    EXPECT_EQ(loop.TakesBeforeSleeping(c.timeoutMs), c.takes) << c.name;
  }
}

TEST(EventLoop, ASignalThatCameBeforeTheFirstSleepIsTakenAtTheFirstPass) {
  TWatchedLoop watched(kNoTimedPass);
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_TRUE(watched.loop.TakeSignals());
  EXPECT_FALSE(watched.loop.TakeSignals());
}

TEST(EventLoop, WithAFrameDueOnlyASignalEndsTheSleep) {
  TWatchedLoop watched(kNoTimedPass);
  EXPECT_TRUE(watched.loop.QueuePassDue());  // the first pass is always due
  EXPECT_FALSE(watched.loop.TakeSignals());
  watched.source->Send();
  const std::uint64_t begun = watched.clock.Milliseconds();
  watched.loop.Sleep(60);
  EXPECT_GE(watched.clock.Milliseconds(), begun + 60) << "the display's event ended the sleep";
  EXPECT_FALSE(watched.loop.TakeSignals());
  // What the display sent meanwhile is taken in one pass, now that the frame is due.
  EXPECT_TRUE(watched.loop.QueuePassDue());
  EXPECT_FALSE(watched.loop.QueuePassDue());

  ASSERT_EQ(std::raise(SIGHUP), 0);
  watched.loop.Sleep(3'600'000);
  EXPECT_TRUE(watched.loop.TakeSignals());
  // A sleep cut short is followed by a pass: what woke it may have come with the display's events.
  EXPECT_TRUE(watched.loop.QueuePassDue());
}

TEST(EventLoop, WithNoFrameDueTheDisplaysEventEndsTheSleepAndAPassFollows) {
  TWatchedLoop watched(kNoTimedPass);
  EXPECT_TRUE(watched.loop.QueuePassDue());
  EXPECT_FALSE(watched.loop.QueuePassDue());
  watched.source->Send();
  watched.loop.Sleep(std::nullopt);
  EXPECT_FALSE(watched.loop.TakeSignals());
  EXPECT_TRUE(watched.loop.QueuePassDue());
  EXPECT_FALSE(watched.loop.QueuePassDue());
}

TEST(EventLoop, WithNothingComingAPassIsDueAtItsInterval) {
  constexpr std::uint64_t kInterval = 30;
  TWatchedLoop watched(kInterval);
  EXPECT_TRUE(watched.loop.QueuePassDue());
  const std::uint64_t passed = watched.clock.Milliseconds();
  watched.loop.Sleep(std::nullopt);
  EXPECT_GE(watched.clock.Milliseconds(), passed + kInterval);
  EXPECT_TRUE(watched.loop.QueuePassDue());
}

TEST(EventLoop, WithNoSourceEveryTakeReadsTheSignalsAndPasses) {
  const TFrameClock clock;
  TEventLoop loop(clock, kNoTimedPass);
  EXPECT_FALSE(loop.Watching());
  EXPECT_TRUE(loop.QueuePassDue());
  EXPECT_TRUE(loop.QueuePassDue());
  EXPECT_FALSE(loop.TakeSignals());
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_TRUE(loop.TakeSignals());
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_TRUE(loop.TakeSignals()) << "a sleep elsewhere may have missed it";
}

}  // namespace
}  // namespace platform::posix
