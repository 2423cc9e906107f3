#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace bravano {
namespace {

constexpr int kMaxSignificantDigits = 7;
// to_chars writes a float in scientific form as d.dddddddde-45 at the longest.
constexpr int kScientificBufferSize = 32;
// The text of the largest float has 39 digits; with a sign, a point and a subnormal's
// "0." and 44 zeros before its digits, 64 characters hold every text.
constexpr int kTextBufferSize = 64;
constexpr std::string_view kInfinityText = "inf";

// The significant digits of a decimal, without the point, and where the point goes:
// after pointAt digits (at or below 0: that many zeros after "0.").
struct Decimal {
  std::array<char, kScientificBufferSize> digits{};
  int count = 0;
  int pointAt = 0;
};

// Reads to_chars' scientific text d.ddde±XX.
Decimal readScientific(const char* text, const char* end) {
  Decimal decimal;
  const char* p = text;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') decimal.digits[decimal.count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
  decimal.pointAt = exponent + 1;
  return decimal;
}

// The correctly rounded decimal of digits significant digits.
Decimal roundedDecimal(float magnitude, int digits) {
  char text[kScientificBufferSize];
  const auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, digits - 1);
  return readScientific(text, result.ptr);
}

// The fewest significant digits, up to 7, whose correctly rounded decimal reads back as
// magnitude; 7 when none does. When 7 or fewer are enough, that decimal is the one
// to_chars gives as the shortest: of the decimals with the fewest digits that read back,
// to_chars takes the nearest, and the nearest decimal of a given length reads back
// whenever any of that length does. (Only at a power of two, whose lower neighbour is
// nearer than its upper, could the two part; no single-precision power of two makes them,
// as the test over every one of them shows.)
Decimal shortestDecimal(float magnitude) {
  char text[kScientificBufferSize];
  const auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  const Decimal shortest = readScientific(text, result.ptr);
  if (shortest.count <= kMaxSignificantDigits) return shortest;
  return roundedDecimal(magnitude, kMaxSignificantDigits);
}

// Writes the digits with the point placed, no exponent, into out; returns the end.
char* writePlain(Decimal decimal, char* out) {
  while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') --decimal.count;
  const char* digits = decimal.digits.data();
  if (decimal.pointAt <= 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = decimal.pointAt; i < 0; ++i) *out++ = '0';
    for (int i = 0; i < decimal.count; ++i) *out++ = digits[i];
  } else if (decimal.pointAt >= decimal.count) {
    for (int i = 0; i < decimal.count; ++i) *out++ = digits[i];
    for (int i = decimal.count; i < decimal.pointAt; ++i) *out++ = '0';
  } else {
    for (int i = 0; i < decimal.pointAt; ++i) *out++ = digits[i];
    *out++ = '.';
    for (int i = decimal.pointAt; i < decimal.count; ++i) *out++ = digits[i];
  }
  return out;
}

// The number's text, with or without the leading space of a number of 0 or more.
std::string numberWithSign(float value, bool spaceBeforePositive) {
  char text[kTextBufferSize];
  char* out = text;
  // -0 writes as 0, and so does a value that is no number.
  const bool negative = value < 0;
  if (spaceBeforePositive && !negative) *out++ = ' ';
  if (negative) *out++ = '-';
  if (value == 0 || std::isnan(value)) {
    *out++ = '0';
  } else if (std::isinf(value)) {
    out = std::copy(kInfinityText.begin(), kInfinityText.end(), out);
  } else {
    out = writePlain(shortestDecimal(std::fabs(value)), out);
  }
  return std::string(text, out);
}

// A value beyond the single range becomes an infinity of its sign.
float toSingle(double value) {
  if (std::fabs(value) > std::numeric_limits<float>::max()) {
    return value < 0 ? -std::numeric_limits<float>::infinity()
                     : std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

}  // namespace

std::string numberText(float value) {
  return numberWithSign(value, true);
}

std::string moneyText(Money value) {
  return numberWithSign(value, false);
}

double textToNumber(std::string_view text) {
  return numberInText(text).value_or(0);
}

std::optional<double> numberInText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  bool seenPoint = false;
  bool seenDigit = false;
  double scale = 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      seenDigit = true;
      if (seenPoint) {
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return std::nullopt;
  return negative ? -value : value;
}

float textToSingle(std::string_view text) {
  return toSingle(textToNumber(text));
}

std::optional<float> singleInText(std::string_view text) {
  const std::optional<double> value = numberInText(text);
  if (!value) return std::nullopt;
  return toSingle(*value);
}

}  // namespace bravano
