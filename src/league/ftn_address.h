#pragma once
// A node's address in an FTN network: zone:net/node, such as 99:1/101. Points (a fourth
// number) and domains (@name) are not used by the league.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bravano {

// A BinkleyTerm-style outbound names another zone's folder with three hex digits.
constexpr int kHighestZone = 0xFFF;
constexpr int kHighestNetOrNode = 0xFFFF;

struct FtnAddress {
  int zone = 0;
  int net = 0;
  int node = 0;

  // clang-tidy 14 takes the 0 that a comparison of a defaulted <=> is measured against for a
  // null pointer.
  auto operator<=>(const FtnAddress&) const = default;  // NOLINT(modernize-use-nullptr)
};

// "zone:net/node" in decimal, without leading zeros or signs; zone 1..4095, net and node
// 0..65535.
std::optional<FtnAddress> parseFtnAddress(std::string_view text);
std::string addressText(const FtnAddress& address);

}  // namespace bravano
