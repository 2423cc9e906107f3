#pragma once
// The clock: the time of day in whole seconds, the date, and a steady clock that never
// wraps at midnight, on which every deadline of the door is measured.

#include <chrono>

namespace bravano {

using SteadyTime = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr int kSecondsPerDay = 24 * kSecondsPerHour;

struct CalendarDate {
  int month = 1;
  int day = 1;
  int year = 1990;
};

// The wall clock at one moment: the local date and time of day, and how far local time is
// ahead of UTC (negative west of Greenwich).
struct LocalTime {
  CalendarDate date;
  int secondsSinceMidnight = 0;
  int utcOffsetSeconds = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Whole seconds since midnight, 0 at midnight.
  virtual int secondsSinceMidnight() = 0;
  virtual CalendarDate today() = 0;
  // The date, the time of day and the offset read together, so that they never straddle a
  // midnight.
  virtual LocalTime localTime() = 0;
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
  LocalTime localTime() override;
  SteadyTime now() override { return std::chrono::steady_clock::now(); }
  SteadyTime startOfCurrentSecond() override;
  void sleepFor(Duration duration) override;
};

}  // namespace bravano
