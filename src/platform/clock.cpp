#include "platform/clock.h"

#include <ctime>
#include <thread>

namespace bravano {
namespace {

std::tm localNow(long* nanoseconds = nullptr) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  if (nanoseconds) *nanoseconds = ts.tv_nsec;
  return local;
}

}  // namespace

int SystemClock::secondsSinceMidnight() {
  const std::tm local = localNow();
  return local.tm_hour * kSecondsPerHour + local.tm_min * kSecondsPerMinute + local.tm_sec;
}

CalendarDate SystemClock::today() {
  const std::tm local = localNow();
  return {local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
}

LocalTime SystemClock::localTime() {
  const std::tm local = localNow();
  return {{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900},
          local.tm_hour * kSecondsPerHour + local.tm_min * kSecondsPerMinute + local.tm_sec,
          static_cast<int>(local.tm_gmtoff)};
}

SteadyTime SystemClock::startOfCurrentSecond() {
  const SteadyTime steady = now();
  long nanoseconds = 0;
  localNow(&nanoseconds);
  return steady - std::chrono::nanoseconds(nanoseconds);
}

void SystemClock::sleepFor(Duration duration) {
  std::this_thread::sleep_for(duration);
}

}  // namespace bravano
