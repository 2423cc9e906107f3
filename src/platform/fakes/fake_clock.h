#pragma once
// A clock for tests, the soak and the benchmarks.

#include "platform/clock.h"

namespace bravano {

// A clock that stands still until a test (or the fake input waiter) advances it.
class FakeClock : public Clock {
 public:
  // The fake day starts at the given time of day on the given date.
  explicit FakeClock(int secondsSinceMidnight = 10 * kSecondsPerHour,
                     CalendarDate date = {12, 21, 1990});

  int secondsSinceMidnight() override;
  CalendarDate today() override;
  // In the offset from UTC that setUtcOffset set, UTC itself unless told.
  LocalTime localTime() override { return {today(), secondsSinceMidnight(), utcOffset_}; }
  SteadyTime now() override { return now_; }
  SteadyTime startOfCurrentSecond() override;
  void sleepFor(Duration duration) override { advance(duration); }

  void advance(Duration duration) { now_ += duration; }
  void advanceSeconds(double seconds);
  // Moves the clock to a time of day (forward, into the next day if need be).
  void setTimeOfDay(int hours, int minutes, int seconds);
  void setUtcOffset(int seconds) { utcOffset_ = seconds; }

 private:
  SteadyTime origin_;
  SteadyTime now_;
  int originSeconds_;
  CalendarDate originDate_;
  int utcOffset_ = 0;
};

}  // namespace bravano
