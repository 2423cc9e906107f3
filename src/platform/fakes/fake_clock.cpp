#include "platform/fakes/fake_clock.h"

namespace bravano {
namespace {

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

FakeClock::FakeClock(int secondsSinceMidnight, CalendarDate date)
    : origin_(SteadyTime{} + std::chrono::hours(1000)),
      now_(origin_),
      originSeconds_(secondsSinceMidnight),
      originDate_(date) {}

int FakeClock::secondsSinceMidnight() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now_ - origin_).count();
  return static_cast<int>((originSeconds_ + elapsed) % kSecondsPerDay);
}

CalendarDate FakeClock::today() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now_ - origin_).count();
  long days = (originSeconds_ + elapsed) / kSecondsPerDay;
  CalendarDate date = originDate_;
  for (; days > 0; --days) {
    if (++date.day > daysInMonth(date.month, date.year)) {
      date.day = 1;
      if (++date.month > 12) {
        date.month = 1;
        ++date.year;
      }
    }
  }
  return date;
}

SteadyTime FakeClock::startOfCurrentSecond() {
  const auto elapsed = now_ - origin_;
  return origin_ + std::chrono::duration_cast<std::chrono::seconds>(elapsed);
}

void FakeClock::advanceSeconds(double seconds) {
  advance(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
}

void FakeClock::setTimeOfDay(int hours, int minutes, int seconds) {
  const int target = hours * kSecondsPerHour + minutes * kSecondsPerMinute + seconds;
  int delta = target - secondsSinceMidnight();
  if (delta == 0) return;  // already in that second; the clock never runs backwards
  if (delta < 0) delta += kSecondsPerDay;
  now_ = startOfCurrentSecond() + std::chrono::seconds(delta);
}

}  // namespace bravano
