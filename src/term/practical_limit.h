#pragma once
// The configuration's limits (the idle minutes, the session's minutes) as whole seconds to
// measure on the steady clock. The sysop may type any number; one too large to measure
// (beyond a year, or beyond what a time can hold) means no practical limit at all, and one
// below zero a limit that is over at once. The texts shown stay as typed.

#include <algorithm>
#include <cmath>
#include <optional>

namespace bravano {

constexpr long long kLongestPracticalLimitSeconds = 366LL * 24 * 3600;

inline std::optional<long long> practicalLimitSeconds(double seconds) {
  if (std::isnan(seconds) || seconds > static_cast<double>(kLongestPracticalLimitSeconds)) {
    return std::nullopt;
  }
  const double atLeast = -static_cast<double>(kLongestPracticalLimitSeconds);
  return static_cast<long long>(std::floor(std::max(seconds, atLeast)));
}

}  // namespace bravano
