#include "sysop/player_names.h"

#include <optional>

#include "core/upper_case.h"
#include "pctext/control_bytes.h"
#include "pctext/cp437.h"
#include "records/player_file.h"

namespace bravano {
namespace {

// The lead bytes of UTF-8's characters of two, three and four bytes: the bits of the
// character they hold, how many bytes follow, and the smallest character of that length
// (below it the encoding is longer than needed, and no UTF-8).
struct Lead {
  unsigned char first;
  unsigned char last;
  unsigned char bits;
  int following;
  char32_t smallest;
};
constexpr Lead kLeads[] = {
    {0xC2, 0xDF, 0x1F, 1, 0x80},
    {0xE0, 0xEF, 0x0F, 2, 0x800},
    {0xF0, 0xF4, 0x07, 3, 0x10000},
};
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr unsigned char kContinuationBits = 0x3F;
constexpr int kBitsPerContinuation = 6;

// The next character of UTF-8 text from `at` on, moving `at` past it; nothing for bytes that
// are no UTF-8 (a stray or missing continuation, an encoding longer than needed).
std::optional<char32_t> nextCharacter(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < kFirstHighByte) return lead;
  for (const Lead& kind : kLeads) {
    if (lead < kind.first || lead > kind.last) continue;
    char32_t character = lead & kind.bits;
    for (int i = 0; i < kind.following; ++i) {
      if (at == text.size()) return std::nullopt;
      const auto byte = static_cast<unsigned char>(text[at++]);
      if ((byte & kContinuationMask) != kContinuation) return std::nullopt;
      character = (character << kBitsPerContinuation) | (byte & kContinuationBits);
    }
    if (character < kind.smallest) return std::nullopt;
    return character;
  }
  return std::nullopt;
}

}  // namespace

std::string pcTextOfArgument(std::string_view argument) {
  std::string pc;
  for (size_t at = 0; at < argument.size();) {
    const std::optional<char32_t> character = nextCharacter(argument, at);
    if (!character) return std::string(argument);
    if (*character < kFirstHighByte) {
      pc += static_cast<char>(*character);
      continue;
    }
    const std::optional<unsigned char> byte = unicodeToCp437(*character);
    if (!byte || *byte < kFirstHighByte) return std::string(argument);
    pc += static_cast<char>(*byte);
  }
  return pc;
}

std::string_view withoutPadding(std::string_view storedName) {
  const size_t last = storedName.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : storedName.substr(0, last + 1);
}

std::string shownUtf8(std::string_view storedName) {
  return cp437ToUtf8(shownName(withoutPadding(storedName)));
}

std::string foldedCase(std::string_view name) {
  return upperCase(name);
}

}  // namespace bravano
