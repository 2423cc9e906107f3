/*
 * Reads and writes the small pieces of text that the league's files are made of: numbers, names,
 * money, days, hex digits and whole lines. The parsers are strict and return nothing for input
 * they do not accept. Numbers, names, money and hex each have one spelling per value, so a field
 * that was accepted is written again byte for byte the same. LineReader hands out views into the
 * text it was given, so that text must outlive them.
 */
#include "league/league_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "pctext/control_bytes.h"

namespace bravano {
namespace {

constexpr char kEscapeMark = '%';
constexpr unsigned char kFirstPlain = ' ';
constexpr unsigned char kLastPlain = '~';
constexpr const char* kUpperHex = "0123456789ABCDEF";
constexpr const char* kLowerHex = "0123456789abcdef";
constexpr int kBitsPerHexDigit = 4;
constexpr unsigned kLowNibble = 0xF;
constexpr size_t kMoneyTextRoom = 64;

// The blank counts as plain, so names keep their blanks. The mark itself does not, or a decoder
// could not tell it from the start of an escape.
bool standsAsItself(unsigned char byte) {
  return byte >= kFirstPlain && byte <= kLastPlain && byte != kEscapeMark;
}

// The table passed in decides the letter case: "a" is no digit when the upper-case one is used.
std::optional<unsigned> hexDigit(char c, const char* digits) {
  for (unsigned value = 0; value < 16; ++value) {
    if (digits[value] == c) return value;
  }
  return std::nullopt;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month must be 1 to 12, as it indexes the table. By the century rule 1900 has 28 days in
  // February and 2000 has 29.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<std::uint64_t> parseDecimal(std::string_view text, std::uint64_t highest) {
  // A leading zero is refused so that each number has one form; "0" alone is valid.
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so nothing overflows. With highest 4095 and 409 read so far, a 5
    // passes, as (4095 - 5) / 10 is 409, but a 6 fails, as (4095 - 6) / 10 is 408. The first test
    // keeps the subtraction from wrapping.
    if (digit > highest || value > (highest - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string encodeName(std::string_view bytes) {
  std::string field;
  field.reserve(bytes.size());
  for (const char c : bytes) {
    // char may be signed; without the cast a byte above 127 could give a negative table index.
    // 0xE9 becomes "%E9", and the mark itself "%25".
    const auto byte = static_cast<unsigned char>(c);
    if (standsAsItself(byte)) {
      field += c;
    } else {
      field += kEscapeMark;
      field += kUpperHex[byte >> kBitsPerHexDigit];
      field += kUpperHex[byte & kLowNibble];
    }
  }
  return field;
}

std::optional<std::string> decodeName(std::string_view field) {
  std::string bytes;
  bytes.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    const auto byte = static_cast<unsigned char>(field[i]);
    if (byte != kEscapeMark) {
      if (!standsAsItself(byte)) return std::nullopt;
      bytes += field[i];
      continue;
    }
    // Two digits must follow the mark: in "%4" i + 2 equals the size, and the field is refused.
    if (i + 2 >= field.size()) return std::nullopt;
    const auto high = hexDigit(field[i + 1], kUpperHex);
    const auto low = hexDigit(field[i + 2], kUpperHex);
    if (!high || !low) return std::nullopt;
    const auto decoded = static_cast<unsigned char>(*high << kBitsPerHexDigit | *low);
    // "%41" is refused because the letter A is written plainly.
    if (standsAsItself(decoded)) return std::nullopt;  // only one form for each byte
    bytes += static_cast<char>(decoded);
    i += 2;
  }
  return bytes;
}

std::string moneyField(Money money) {
  char text[kMoneyTextRoom];
  // Negative zero equals zero, so it is written as "0" and not "-0".
  const Money written = money == 0 ? Money{0} : money;
  const auto result = std::to_chars(text, text + sizeof text, written);
  return std::string(text, result.ptr);
}

std::optional<Money> parseMoneyField(std::string_view field) {
  Money value = 0;
  const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
  if (result.ec != std::errc() || result.ptr != field.data() + field.size()) return std::nullopt;
  // Writing the value again and comparing admits only moneyField()'s own form: "1.50" reads as
  // 1.5, is written "1.5" and so is refused.
  if (!std::isfinite(value) || moneyField(value) != field) return std::nullopt;
  return value;
}

std::string dayText(std::time_t moment) {
  // The day is taken in UTC, so it does not depend on the machine's time zone.
  std::tm parts{};
  ::gmtime_r(&moment, &parts);
  char text[48];  // room for any year the numbers can hold
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday);
  return text;
}

bool isDayText(std::string_view text) {
  constexpr size_t kLength = 10;
  if (text.size() != kLength || text[4] != '-' || text[7] != '-') return false;
  for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  auto number = [&](size_t from, size_t count) {
    int value = 0;
    for (size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  // The month is tested before daysInMonth() uses it as an index. "2024-02-29" passes,
  // "2023-02-29" does not.
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

std::string hexText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += kLowerHex[byte >> kBitsPerHexDigit];
    text += kLowerHex[byte & kLowNibble];
  }
  return text;
}

std::optional<std::string> parseHex(std::string_view text, size_t byteCount) {
  // Fixes the length first, which also makes it even, so text[i + 1] below is in range.
  if (text.size() != byteCount * 2) return std::nullopt;
  std::string bytes;
  bytes.reserve(byteCount);
  for (size_t i = 0; i < text.size(); i += 2) {
    const auto high = hexDigit(text[i], kLowerHex);
    const auto low = hexDigit(text[i + 1], kLowerHex);
    if (!high || !low) return std::nullopt;
    bytes += static_cast<char>(*high << kBitsPerHexDigit | *low);
  }
  return bytes;
}

bool isLeagueName(std::string_view text) {
  if (text.empty() || text.size() > kLongestLeagueName) return false;
  for (const char c : text) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

std::optional<std::string_view> LineReader::next() {
  const size_t end = rest_.find('\n');
  // A last line without its line feed is not handed out, so a text cut short is noticed. Neither
  // refusal moves the reader on: a caller must stop at nothing, or it would loop for ever.
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = rest_.substr(0, end);
  if (line.find('\r') != std::string_view::npos) return std::nullopt;
  rest_.remove_prefix(end + 1);
  return line;
}

std::optional<std::string_view> LineReader::field(std::string_view keyword) {
  const auto line = next();
  // The blank must follow the keyword directly, so "members x" is no "member" line. The size test
  // comes first to keep that index in range. The line is used up even when its keyword is wrong.
  if (!line || line->size() <= keyword.size() || line->substr(0, keyword.size()) != keyword ||
      (*line)[keyword.size()] != ' ') {
    return std::nullopt;
  }
  return line->substr(keyword.size() + 1);
}

std::optional<std::pair<std::string_view, std::string_view>> splitFirstBlank(
    std::string_view text) {
  // "a b c" gives "a" and "b c"; either part may be empty.
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  return std::pair{text.substr(0, blank), text.substr(blank + 1)};
}

std::string printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (isControlByte(static_cast<unsigned char>(c))) c = '?';
  }
  return shown;
}

}  // namespace bravano
