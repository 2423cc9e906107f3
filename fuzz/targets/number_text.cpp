// The number texts: text to number as the files and the answers are read (any text at
// all), and number to text for every single-precision value, the damaged ones included, as
// the record files may hold them; the statistics lines built from two such values.
//
// The promises: a finite number's text reads back as the same number (to the seven
// significant digits it is written with) and has a space or a
// minus sign first; the money text is the number text without its space; reading a text
// as a single-precision number is reading it as a number and rounding to the nearest.

#include "core/number_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "harness/fuzz_input.h"
#include "screens/statistics_screen.h"

using namespace bravano;

namespace {

constexpr int kMostSignificantDigits = 7;

void expectReadsBack(float value) {
  const std::string text = numberText(value);
  fuzz::expect(!text.empty() && (text.front() == ' ' || text.front() == '-'),
               "a number's text starts with a space or a minus sign");
  const std::string money = moneyText(value);
  fuzz::expect(money == (text.front() == ' ' ? text.substr(1) : text),
               "the money text is the number text without its space");
  if (!std::isfinite(value)) return;
  // Seven significant digits do not tell every single-precision value from its neighbours.
  char sevenDigits[32];
  std::snprintf(sevenDigits, sizeof sevenDigits, "%.*e", kMostSignificantDigits - 1,
                static_cast<double>(value));
  const float readBack = textToSingle(text);
  fuzz::expect(readBack == value || readBack == std::strtof(sevenDigits, nullptr),
               "a number's text reads back as the number, to seven significant digits");
}

float floatAt(std::string_view bytes) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, bytes.data(), sizeof bits);
  return std::bit_cast<float>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text = fuzz::textOf(data, size);
  const double number = textToNumber(text);
  const float single = textToSingle(text);
  if (std::fabs(number) <= std::numeric_limits<float>::max()) {
    fuzz::expect(single == static_cast<float>(number), "a text's single is its number rounded");
  } else {
    fuzz::expect(std::isinf(single) && std::signbit(single) == std::signbit(number),
                 "a text beyond the single range reads as an infinity of its sign");
  }
  expectReadsBack(single);

  // The bytes as the record files' floats, every value the bits can make.
  for (size_t at = 0; at + sizeof(float) <= text.size(); at += sizeof(float)) {
    expectReadsBack(floatAt(text.substr(at)));
  }
  if (text.size() >= 2 * sizeof(float)) {
    statisticsLine("Nothing   :", floatAt(text), floatAt(text.substr(sizeof(float))));
  }
  return 0;
}
