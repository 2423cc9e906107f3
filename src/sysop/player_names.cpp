#include "sysop/player_names.h"

#include <optional>

#include "core/upper_case.h"
#include "pctext/control_bytes.h"
#include "pctext/cp437.h"
#include "records/player_file.h"

namespace bravano {
namespace {

// The next character of UTF-8 text from `at` on, moving `at` past it; nothing for bytes that
// are no UTF-8 (a stray or missing continuation, an encoding longer than needed).
std::optional<char32_t> nextCharacter(std::string_view text, size_t& at) {
  constexpr unsigned char kContinuationMask = 0xC0, kContinuation = 0x80;
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < kFirstHighByte) return lead;
  int more = 0;
  char32_t character = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1, character = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2, character = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3, character = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  for (; more > 0; --more) {
    if (at == text.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(text[at++]);
    if ((byte & kContinuationMask) != kContinuation) return std::nullopt;
    character = (character << 6) | (byte & 0x3F);
  }
  if (character < smallest) return std::nullopt;
  return character;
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
