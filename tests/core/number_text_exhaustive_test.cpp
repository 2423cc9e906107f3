// numberText and moneyText against the implementation they replaced, which looked for the
// shortest form with snprintf and strtof, over a systematic sample of all single-precision
// bit patterns and the values where the two could part: money, powers of two, the edges
// of the seven-digit form, subnormals and the values that are no finite number.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace bravano {
namespace {

namespace reference {

constexpr int kMaxSignificantDigits = 7;

// The digits and decimal exponent of the shortest rendering that reads back as value.
std::string plainDecimal(float value) {
  char buffer[64];
  int digits = 1;
  for (; digits < kMaxSignificantDigits; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));

  std::string mantissa;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') mantissa += *p;
  }
  const int exponent = std::atoi(p + 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  const int pointAt = exponent + 1;
  std::string text;
  if (pointAt <= 0) {
    text = "0." + std::string(-pointAt, '0') + mantissa;
  } else if (pointAt >= static_cast<int>(mantissa.size())) {
    text = mantissa + std::string(pointAt - mantissa.size(), '0');
  } else {
    text = mantissa.substr(0, pointAt) + "." + mantissa.substr(pointAt);
  }
  return text;
}

std::string numberText(float value) {
  if (value == 0 || std::isnan(value)) return " 0";
  if (std::isinf(value)) return value < 0 ? "-inf" : " inf";
  const std::string magnitude = plainDecimal(std::fabs(value));
  return (value < 0 ? "-" : " ") + magnitude;
}

std::string moneyText(float value) {
  std::string text = numberText(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace reference

// Every 2^32 / kStride-th bit pattern, from an odd start so that the low fraction bits
// vary too: about 715,000 values, which the reference takes a few seconds over.
constexpr std::uint64_t kStride = 6007;
constexpr std::uint64_t kBitPatterns = std::uint64_t{1} << 32;
constexpr std::uint32_t kSubnormalBits = 0x007f'ffff;
constexpr std::uint32_t kSubnormalStride = 997;
constexpr int kNeighbours = 16;
constexpr int kShownMismatches = 10;
constexpr int kAmountLength = 4;

class Comparison {
 public:
  void check(float value) {
    ++checked_;
    const std::string number = numberText(value);
    const std::string expected = reference::numberText(value);
    const std::string money = moneyText(value);
    const std::string expectedMoney = reference::moneyText(value);
    if (number == expected && money == expectedMoney) return;
    if (++mismatches_ <= kShownMismatches) {
      ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value) << ": \""
                    << number << "\" / \"" << money << "\", reference \"" << expected << "\" / \""
                    << expectedMoney << "\"";
    }
  }

  // The value, its negative and kNeighbours floats on either side of each.
  void checkAround(float value) {
    for (float start : {value, -value}) {
      float below = start;
      float above = start;
      check(start);
      for (int i = 0; i < kNeighbours; ++i) {
        below = std::nextafter(below, -std::numeric_limits<float>::infinity());
        above = std::nextafter(above, std::numeric_limits<float>::infinity());
        check(below);
        check(above);
      }
    }
  }

  long checked() const { return checked_; }
  long mismatches() const { return mismatches_; }

 private:
  long checked_ = 0;
  long mismatches_ = 0;
};

TEST(NumberTextAgainstReference, EveryNthBitPattern) {
  Comparison comparison;
  for (std::uint64_t bits = 1; bits < kBitPatterns; bits += kStride) {
    comparison.check(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
  }
  EXPECT_EQ(comparison.mismatches(), 0) << "of " << comparison.checked();
}

TEST(NumberTextAgainstReference, MoneyLikeValues) {
  Comparison comparison;
  // Every cent up to $2000 either way.
  constexpr int kCents = 200'000;
  for (int cents = -kCents; cents <= kCents; ++cents)
    comparison.check(static_cast<float>(cents) / 100.0f);
  // Whole dollars and halves far into the range where single precision runs out of digits.
  constexpr long kLargestDollars = 100'000'000;
  for (long dollars = 1; dollars <= kLargestDollars; dollars = dollars * 3 / 2 + 1) {
    comparison.checkAround(static_cast<float>(dollars));
    comparison.checkAround(static_cast<float>(dollars) + 0.5f);
  }
  // Every amount of digits and points a player can type at a 4-character prompt.
  const std::string keys = "0123456789.";
  std::vector<std::string> typed = {""};
  for (int length = 1; length <= kAmountLength; ++length) {
    std::vector<std::string> longer;
    for (const std::string& text : typed) {
      if (static_cast<int>(text.size()) != length - 1) continue;
      for (char key : keys) longer.push_back(text + key);
    }
    typed.insert(typed.end(), longer.begin(), longer.end());
  }
  for (const std::string& text : typed) comparison.check(textToSingle(text));
  EXPECT_EQ(comparison.mismatches(), 0) << "of " << comparison.checked();
}

TEST(NumberTextAgainstReference, PowersOfTwoAndTen) {
  Comparison comparison;
  // 2^-149, the least subnormal, to 2^127.
  constexpr int kLeastBinaryExponent =
      std::numeric_limits<float>::min_exponent - 1 - (std::numeric_limits<float>::digits - 1);
  for (int exponent = kLeastBinaryExponent; exponent < std::numeric_limits<float>::max_exponent;
       ++exponent) {
    comparison.checkAround(std::ldexp(1.0f, exponent));
  }
  // The powers of ten, and the values just below each where seven nines round up to the
  // next power: the edges of the seven-digit form.
  constexpr int kLeastDecimalExponent = -45;
  constexpr int kGreatestDecimalExponent = 38;
  constexpr double kSevenNines = 9'999'999.5;
  for (int exponent = kLeastDecimalExponent; exponent <= kGreatestDecimalExponent; ++exponent) {
    comparison.checkAround(static_cast<float>(std::pow(10.0, exponent)));
    comparison.checkAround(static_cast<float>(kSevenNines * std::pow(10.0, exponent - 7)));
  }
  EXPECT_EQ(comparison.mismatches(), 0) << "of " << comparison.checked();
}

TEST(NumberTextAgainstReference, SubnormalsAndEnds) {
  Comparison comparison;
  for (std::uint32_t bits = 1; bits <= kSubnormalBits; bits += kSubnormalStride) {
    comparison.check(std::bit_cast<float>(bits));
  }
  const float ends[] = {
      0.0f,
      std::numeric_limits<float>::denorm_min(),
      std::bit_cast<float>(kSubnormalBits),
      std::numeric_limits<float>::min(),
      std::numeric_limits<float>::max(),
      std::numeric_limits<float>::epsilon(),
      std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
      std::numeric_limits<float>::signaling_NaN(),
      std::bit_cast<float>(std::uint32_t{0x7fc1'2345}),
  };
  for (float value : ends) {
    comparison.check(value);
    comparison.check(-value);
  }
  EXPECT_EQ(comparison.mismatches(), 0) << "of " << comparison.checked();
}

}  // namespace
}  // namespace bravano
