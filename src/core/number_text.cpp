#include "core/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace bravano {
namespace {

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

  // buffer is d.ddddde±XX: gather the mantissa digits and the exponent.
  std::string mantissa;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') mantissa += *p;
  }
  const int exponent = std::atoi(p + 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  // Place the decimal point exponent + 1 digits into the mantissa.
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

}  // namespace

std::string numberText(float value) {
  if (value == 0 || std::isnan(value)) return " 0";
  if (std::isinf(value)) return value < 0 ? "-inf" : " inf";
  const std::string magnitude = plainDecimal(std::fabs(value));
  return (value < 0 ? "-" : " ") + magnitude;
}

std::string moneyText(Money value) {
  std::string text = numberText(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

double textToNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  bool seenPoint = false;
  double scale = 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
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
  return negative ? -value : value;
}

float textToSingle(std::string_view text) {
  const double value = textToNumber(text);
  if (std::fabs(value) > std::numeric_limits<float>::max()) {
    return value < 0 ? -std::numeric_limits<float>::infinity()
                     : std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

}  // namespace bravano
