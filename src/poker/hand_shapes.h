#pragma once
// The evaluation of every side a deal can produce, looked up instead of worked out.
//
// Once a side is sorted, everything the evaluation finds except the top kicker's suit
// follows from the multiset of its five ranks (the joker as a fourteenth kind) and from
// whether its cards all share a suit. The multisets of five out of fourteen kinds, in
// ascending order, are numbered 0..8567 by the combinatorial number system: kinds
// a1 <= ... <= a5 (0..13) get the number C(a1, 1) + C(a2 + 1, 2) + ... + C(a5 + 4, 5).
// The shape table holds the evaluation of each multiset, plain and suited. It is written
// at build time by tools/gen from the step-by-step rules, so the two cannot disagree and
// nothing is computed at start-up.

#include <array>
#include <cstdint>

#include "poker/hand_rules.h"

namespace bravano {

// Ranks 2..14 and the joker.
constexpr int kRankKinds = 14;
// C(14 + 5 - 1, 5): multisets of five of the fourteen kinds.
constexpr int kShapeCount = 8568;
// Every card value is below this bound (the joker's 515 is the largest).
constexpr int kValueBound = kJokerValue + 1;
constexpr int kJokerOrderKey = kJokerRank * 10 + kJokerSuit;
constexpr int kMaxJokers = 2;
constexpr int kSuitCount = 4;
// The second index of the shape table.
constexpr int kSuitsMixed = 0;
constexpr int kSuitsShared = 1;  // all cards but the jokers of one suit

// The evaluation of one multiset, less the side and the top kicker's suit.
struct HandShape {
  ShapeEvaluation evaluation;
  std::int8_t recommendedDiscards = 0;
  std::int8_t discardLimit = 0;
  double scoreBeforeSuit = 0;
};

// Suit-major: the common plain shapes stand together, apart from the rarely used suited
// ones.
using ShapeTable = std::array<std::array<HandShape, kShapeCount>, 2>;

// A card value as the lookup sees it at one position of a sorted side.
struct CardKey {
  std::uint16_t shapeShare = 0;  // this position's share of the multiset's number
  std::uint8_t suitBit = 0;      // 1 << (suit - 1), 0 for a joker
  std::uint8_t orderKey = 0;     // sortKey (155 for a joker), 0 for no card value
};

using CardKeyTable = std::array<std::array<CardKey, kValueBound>, kCardsPerSide>;

namespace shapes {

constexpr int binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  long long result = 1;
  for (int i = 1; i <= k; ++i) result = result * (n - k + i) / i;
  return static_cast<int>(result);
}

constexpr int kindOf(int rank) {
  return rank == kJokerRank ? kRankKinds - 1 : rank - 2;
}
constexpr int rankOfKind(int kind) {
  return kind == kRankKinds - 1 ? kJokerRank : kind + 2;
}

// Position i's (0-based) share of the number of a multiset whose i-th kind is kind.
constexpr int shapeShare(int position, int kind) {
  return binomial(kind + position, position + 1);
}

using Kinds = std::array<int, kCardsPerSide>;

constexpr int shapeIndex(const Kinds& kinds) {
  int index = 0;
  for (int i = 0; i < kCardsPerSide; ++i) index += shapeShare(i, kinds[i]);
  return index;
}

constexpr bool isCardValue(int value) {
  if (value == kJokerValue) return true;
  return suitOf(value) >= 1 && suitOf(value) <= kSuitCount && rankOf(value) >= 2 &&
         rankOf(value) <= kAceRank;
}

constexpr CardKeyTable buildCardKeys() {
  CardKeyTable table{};
  for (int value = 0; value < kValueBound; ++value) {
    if (!isCardValue(value)) continue;
    for (int position = 0; position < kCardsPerSide; ++position) {
      CardKey& key = table[position][value];
      key.shapeShare = static_cast<std::uint16_t>(shapeShare(position, kindOf(rankOf(value))));
      key.suitBit = static_cast<std::uint8_t>(isJoker(value) ? 0 : 1 << (suitOf(value) - 1));
      key.orderKey = static_cast<std::uint8_t>(sortKey(value));
    }
  }
  return table;
}

constexpr HandShape packShape(const HandEvaluation& e) {
  HandShape shape;
  shape.evaluation = e;
  shape.recommendedDiscards = static_cast<std::int8_t>(e.recommendedDiscards);
  shape.discardLimit = static_cast<std::int8_t>(e.discardLimit);
  shape.scoreBeforeSuit = scoreBeforeSuit(e);
  return shape;
}

// Two jokers count as different ranks here: they may stand in a flush.
constexpr bool ranksDiffer(const Kinds& kinds) {
  for (int i = 1; i < kCardsPerSide; ++i) {
    if (kinds[i] == kinds[i - 1] && kinds[i] != kRankKinds - 1) return false;
  }
  return true;
}

constexpr bool isDealable(const Kinds& kinds) {
  int jokers = 0;
  for (int kind : kinds) jokers += kind == kRankKinds - 1;
  // Five cards of one rank would need a fifth suit.
  return jokers <= kMaxJokers && kinds[0] != kinds[kCardsPerSide - 1];
}

// A sorted side of the multiset: equal ranks take the suits in order; when all ranks
// differ, the first card is a club among diamonds (mixed) or all are diamonds (shared).
constexpr SideValues sideOfKinds(const Kinds& kinds, int suits) {
  SideValues values{};
  const bool allDiffer = ranksDiffer(kinds);
  int run = 0;
  for (int i = 0; i < kCardsPerSide; ++i) {
    run = (i > 0 && kinds[i] == kinds[i - 1]) ? run + 1 : 0;
    const int rank = rankOfKind(kinds[i]);
    int suit = 1 + run;
    if (allDiffer) suit = (suits == kSuitsMixed && i == 0) ? 2 : 1;
    values[i] = rank == kJokerRank ? kJokerValue : suit * 100 + rank;
  }
  return values;
}

constexpr HandShape shapeOfSide(const SideValues& values) {
  HandEvaluation evaluation;
  applyHandRules(values, Side::Player, evaluation);
  return packShape(evaluation);
}

// Fills the shape table; entries of multisets that no deal produces stay empty.
inline void buildShapes(ShapeTable& table) {
  Kinds k{};
  for (k[0] = 0; k[0] < kRankKinds; ++k[0]) {
    for (k[1] = k[0]; k[1] < kRankKinds; ++k[1]) {
      for (k[2] = k[1]; k[2] < kRankKinds; ++k[2]) {
        for (k[3] = k[2]; k[3] < kRankKinds; ++k[3]) {
          for (k[4] = k[3]; k[4] < kRankKinds; ++k[4]) {
            if (!isDealable(k)) continue;
            const int index = shapeIndex(k);
            const HandShape mixed = shapeOfSide(sideOfKinds(k, kSuitsMixed));
            table[kSuitsMixed][index] = mixed;
            // Cards of one rank never share a suit, so only a multiset of different
            // ranks has a suited shape of its own.
            table[kSuitsShared][index] =
                ranksDiffer(k) ? shapeOfSide(sideOfKinds(k, kSuitsShared)) : mixed;
          }
        }
      }
    }
  }
}

}  // namespace shapes
}  // namespace bravano
