// The fakes the other tests stand on: the clock, the scripted keyboard and caller, the
// input waiters.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/fakes/fake_caller_line.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/input_waiter.h"
#include "platform/keyboard.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(FakeClock, KeepsTheTimeOfDayAndRollsTheDateOverAtMidnight) {
  FakeClock clock(23 * 3600 + 59 * 60 + 59, {12, 31, 1990});
  EXPECT_EQ(clock.secondsSinceMidnight(), 86399);
  clock.advanceSeconds(0.5);
  EXPECT_EQ(clock.secondsSinceMidnight(), 86399);
  clock.advanceSeconds(0.5);
  EXPECT_EQ(clock.secondsSinceMidnight(), 0);
  const CalendarDate date = clock.today();
  EXPECT_EQ(date.month, 1);
  EXPECT_EQ(date.day, 1);
  EXPECT_EQ(date.year, 1991);

  FakeClock leap(12 * 3600, {2, 28, 1992});
  leap.advance(seconds(86400));
  EXPECT_EQ(leap.today().day, 29);
}

TEST(FakeClock, StartOfCurrentSecondAndSetTimeOfDayNeverGoBack) {
  FakeClock clock(10 * 3600);
  const SteadyTime start = clock.now();
  clock.advanceSeconds(1.25);
  EXPECT_EQ(clock.startOfCurrentSecond(), start + seconds(1));
  const SteadyTime before = clock.now();
  clock.setTimeOfDay(10, 0, 1);  // already in that second
  EXPECT_EQ(clock.now(), before);
  clock.setTimeOfDay(9, 0, 0);  // the next morning
  EXPECT_EQ(clock.secondsSinceMidnight(), 9 * 3600);
  EXPECT_EQ(clock.now() - start, seconds(23 * 3600));
}

TEST(FakeCallerLine, DeliversKeysAtTheirTimesAndHangsUp) {
  FakeClock clock;
  FakeCallerLine line(clock);
  line.type("a");
  line.typeAfter(2, "b");
  line.hangUpAfter(5);
  EXPECT_TRUE(line.charWaiting());
  EXPECT_EQ(line.readChar(), 'a');
  EXPECT_FALSE(line.charWaiting());
  EXPECT_EQ(line.nextEventTime(), clock.now() + seconds(2));
  clock.advanceSeconds(2);
  EXPECT_EQ(line.readChar(), 'b');
  EXPECT_EQ(line.nextEventTime(), clock.now() + seconds(3));
  line.write("hello");
  clock.advanceSeconds(3);
  EXPECT_FALSE(line.carrierPresent());
  line.write("gone");
  EXPECT_EQ(line.received, "hello");
  EXPECT_EQ(line.sentAfterHangUp, "gone");
}

TEST(FakeCallerLine, TypedKeysComeOneByOneAndABurstAllAtOnce) {
  FakeClock clock;
  FakeCallerLine line(clock);
  line.type("ab");
  EXPECT_EQ(line.readChar(), 'a');
  // The b is typed once the reader has looked for it and found nothing.
  EXPECT_EQ(line.readChar(), std::nullopt);
  EXPECT_EQ(line.readChar(), 'b');
  line.typeAtOnce("cd");
  EXPECT_EQ(line.readChar(), 'c');
  EXPECT_EQ(line.readChar(), 'd');
  EXPECT_EQ(line.readChar(), std::nullopt);
}

TEST(FakeCallerLine, FailsTheNextWritesWithDeviceErrors) {
  FakeClock clock;
  FakeCallerLine line(clock);
  line.failNextWrites(2);
  for (int i = 0; i < 2; ++i) {
    try {
      line.write("x");
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), ErrorNumber::DeviceIoError);
    }
  }
  line.write("y");
  EXPECT_EQ(line.received, "y");
}

TEST(FakeWaiter, MovesTheClockToTheNextEventOrTheDeadline) {
  FakeClock clock;
  FakeKeyboard keyboard(clock);
  FakeCallerLine line(clock);
  FakeWaiter waiter(clock);
  const SteadyTime start = clock.now();
  keyboard.typeAfter(7, "k");
  line.typeAfter(3, "c");
  waiter.waitForInput(keyboard, &line, start + seconds(60));
  EXPECT_EQ(clock.now(), start + seconds(3));
  line.readChar();
  waiter.waitForInput(keyboard, &line, start + seconds(5));
  EXPECT_EQ(clock.now(), start + seconds(5));
  // Without the line its input does not count.
  line.typeAfter(1, "d");
  waiter.waitForInput(keyboard, nullptr, std::nullopt);
  EXPECT_EQ(clock.now(), start + seconds(7));
  keyboard.readKey();
  EXPECT_THROW(waiter.waitForInput(keyboard, nullptr, std::nullopt), ScriptExhausted);
}

TEST(FakeWaiter, RefusesToSpinOnInputThatIsNeverTaken) {
  FakeClock clock;
  FakeKeyboard keyboard(clock);
  FakeWaiter waiter(clock);
  keyboard.type("x");
  EXPECT_THROW(
      {
        for (;;) waiter.waitForInput(keyboard, nullptr, std::nullopt);
      },
      ScriptExhausted);
}

class Pipe {
 public:
  Pipe() { EXPECT_EQ(::pipe(fds_), 0); }
  ~Pipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int readEnd() const { return fds_[0]; }
  void put() { ASSERT_EQ(::write(fds_[1], "x", 1), 1); }

 private:
  int fds_[2];
};

class PipeKeyboard : public LocalKeyboard {
 public:
  explicit PipeKeyboard(int fd) : fd_(fd) {}
  std::optional<Key> readKey() override { return std::nullopt; }
  int waitDescriptor() const override { return fd_; }

 private:
  int fd_;
};

TEST(PollWaiter, ReturnsWhenTheKeyboardHasInput) {
  Pipe pipe;
  PipeKeyboard keyboard(pipe.readEnd());
  PollWaiter waiter;
  pipe.put();
  waiter.waitForInput(keyboard, nullptr, std::nullopt);  // would block for ever otherwise
}

TEST(PollWaiter, ReturnsAtOnceForADeadlineThatHasPassed) {
  Pipe pipe;
  PipeKeyboard keyboard(pipe.readEnd());
  PollWaiter waiter;
  waiter.waitForInput(keyboard, nullptr, std::chrono::steady_clock::now() - milliseconds(5));
}

TEST(PollWaiter, HasNothingToWaitForWithoutAKeyboardACallerOrADeadline) {
  NullKeyboard keyboard;
  PollWaiter waiter;
  try {
    waiter.waitForInput(keyboard, nullptr, std::nullopt);
    ADD_FAILURE() << "waited for ever";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::DeviceUnavailable);
  }
}

}  // namespace
}  // namespace bravano
