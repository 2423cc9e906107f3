#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>

#include "core/random_source.h"

namespace bravano {

// Hands out the given numbers in order, then falls back to a seeded generator, so a
// test scripts exactly the draws it cares about. A number the real source cannot give
// (below 0, or 1 and above) is refused.
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::deque<float> values = {}, std::uint32_t fallbackSeed = 1)
      : values_(std::move(values)), fallback_(fallbackSeed) {
    for (float value : values_) check(value);
  }
  void push(float value) { values_.push_back(check(value)); }
  // The script is the test's: seeding from the clock changes nothing.
  void reseed(std::uint32_t) override {}
  float next() override {
    if (values_.empty()) return fallback_.next();
    const float value = values_.front();
    values_.pop_front();
    return value;
  }
  size_t remaining() const { return values_.size(); }

 private:
  static float check(float value) {
    if (!(value >= 0 && value < 1)) throw std::out_of_range("a scripted draw lies in [0, 1)");
    return value;
  }

  std::deque<float> values_;
  SeededRandom fallback_;
};

}  // namespace bravano
