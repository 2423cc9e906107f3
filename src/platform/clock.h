#pragma once
// The clock: the time of day in whole seconds, the date, and a steady clock that never
// wraps at midnight, on which every deadline of the door is measured.

#include <chrono>

namespace bravano {

using SteadyTime = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

constexpr int kSecondsPerDay = 24 * 3600;

struct CalendarDate {
  int month = 1;
  int day = 1;
  int year = 1990;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Whole seconds since midnight, 0 at midnight.
  virtual int secondsSinceMidnight() = 0;
  virtual CalendarDate today() = 0;
  virtual SteadyTime now() = 0;
  // The steady time at which the current wall-clock second began, so that "more than N
  // seconds after the second in which the wait began" can be measured on the steady clock.
  virtual SteadyTime startOfCurrentSecond() = 0;
  virtual void sleepFor(Duration duration) = 0;
};

class SystemClock : public Clock {
 public:
  int secondsSinceMidnight() override;
  CalendarDate today() override;
  SteadyTime now() override { return std::chrono::steady_clock::now(); }
  SteadyTime startOfCurrentSecond() override;
  void sleepFor(Duration duration) override;
};

// A clock that stands still until a test (or the fake input waiter) advances it.
class FakeClock : public Clock {
 public:
  // The fake day starts at the given time of day on the given date.
  explicit FakeClock(int secondsSinceMidnight = 10 * 3600, CalendarDate date = {12, 21, 1990});

  int secondsSinceMidnight() override;
  CalendarDate today() override;
  SteadyTime now() override { return now_; }
  SteadyTime startOfCurrentSecond() override;
  void sleepFor(Duration duration) override { advance(duration); }

  void advance(Duration duration) { now_ += duration; }
  void advanceSeconds(double seconds);
  // Moves the clock to a time of day (forward, into the next day if need be).
  void setTimeOfDay(int hours, int minutes, int seconds);

 private:
  SteadyTime origin_;
  SteadyTime now_;
  int originSeconds_;
  CalendarDate originDate_;
};

}  // namespace bravano
