/*
 * Converts node addresses between their text and their three numbers, refusing text that does not
 * fit.
 */
#include "league/ftn_address.h"

#include "league/league_text.h"

namespace bravano {

std::optional<FtnAddress> parseFtnAddress(std::string_view text) {
  const size_t colon = text.find(':');
  const size_t slash = text.find('/');
  // Without this order check, the length of the net part below would wrap around.
  if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) {
    return std::nullopt;
  }
  // For "99:1/101" the colon is at 2 and the slash at 4, giving "99", "1" and "101".
  const auto zone = parseDecimal(text.substr(0, colon), kHighestZone);
  const auto net = parseDecimal(text.substr(colon + 1, slash - colon - 1), kHighestNetOrNode);
  const auto node = parseDecimal(text.substr(slash + 1), kHighestNetOrNode);
  if (!zone || !net || !node || *zone == 0) return std::nullopt;
  return FtnAddress{static_cast<int>(*zone), static_cast<int>(*net), static_cast<int>(*node)};
}

std::string addressText(const FtnAddress& address) {
  return std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
         std::to_string(address.node);
}

}  // namespace bravano
