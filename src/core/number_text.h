#pragma once
// How the game writes and reads numbers. Every game number is a single-precision value.
//
// numberText(250) is " 250", numberText(-15) is "-15", numberText(2.5f) is " 2.5":
// the shortest decimal text (at most 7 significant digits) that reads back as the same
// single-precision value, no decimal point for a whole number, no exponent, a leading
// space for 0 or more. moneyText drops that leading space ("You have $250").

#include <optional>
#include <string>
#include <string_view>

#include "core/money.h"

namespace bravano {

std::string numberText(float value);
std::string moneyText(Money value);

// Leading blanks skipped, then an optional sign and digits with an optional decimal
// point; reading stops at the first other character; no number gives 0.
double textToNumber(std::string_view text);

// textToNumber as a single-precision game number; a value beyond the single range becomes
// an infinity of its sign rather than an undefined conversion.
float textToSingle(std::string_view text);

// The number textToNumber reads, or nothing when it finds no digit: "abc", "" and "-" hold
// no number, where "0" holds 0.
std::optional<double> numberInText(std::string_view text);
std::optional<float> singleInText(std::string_view text);

}  // namespace bravano
