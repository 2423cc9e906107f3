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

// A card value as the lookup sees it at one position of a side: 64 bits of fields that the
// sum of the five positions' keys fills, so that a side is looked up with five loads and
// four additions, and one test tells whether the table holds it.
//
//   bits 0..13   the position's share of the multiset's number
//   bits 14..16  1 for a value that cannot stand at the position of a sorted side (no card,
//                or a joker before the last two positions): any of them, the side is not
//                looked up
//   bits 17..32  four counts of 4 bits, one per suit, of the cards of that suit and the
//                jokers, each started at 3 by the first position's key: a count of 5 (all
//                cards but the jokers share the suit) sets its top bit
//   bits 33..60  four fields of 7 bits for positions 2..5, each 64 plus the number of the
//                card before it less its own (cards numbered 1..52 in sortKey order, the
//                jokers 53 and 54 by position): its top bit is set where a card does not
//                sort after the one before it
//
// Each position has a key for every value below kKeyValues, those from kValueBound on no
// card; a side that holds any other value is not looked up.
using CardKey = std::uint64_t;
constexpr int kKeyValues = 1024;
using CardKeyTable = std::array<std::array<CardKey, kKeyValues>, kCardsPerSide>;

static_assert(kValueBound <= kKeyValues && (kKeyValues & (kKeyValues - 1)) == 0,
              "every card has a key, and the bound is a power of two");

// Whether every value of the side has a key. The bound is a power of two, so one test of
// the five values' bits together tells, where a test of each value would take five.
constexpr bool hasKeys(const SideValues& values) {
  unsigned bits = 0;
#pragma GCC unroll 5
  for (int value : values) bits |= static_cast<unsigned>(value);
  return bits < static_cast<unsigned>(kKeyValues);
}

constexpr int kKeyIndexBits = 14;
constexpr int kKeyMisplacedShift = 14;
constexpr int kKeyMisplacedBits = 3;
constexpr int kKeySuitCountShift = 17;
constexpr int kKeySuitCountBits = 4;
constexpr int kKeyOrderShift = 33;
constexpr int kKeyOrderBits = 7;
constexpr CardKey kKeyIndexMask = (CardKey{1} << kKeyIndexBits) - 1;
// A count of 5 from a start of 3 sets the count's top bit, 8.
constexpr int kSuitCountStart = 3;
// Card numbers 0..54 (0 for a misplaced value) keep a field within 10..118, so that no
// field carries into the next; 64 and above where out of order.
constexpr int kOrderFieldStart = 64;

static_assert(kShapeCount <= 1 << kKeyIndexBits, "the sum of five shares fits its field");
static_assert(kKeyMisplacedShift == kKeyIndexBits &&
                  kKeySuitCountShift == kKeyMisplacedShift + kKeyMisplacedBits &&
                  kKeyOrderShift == kKeySuitCountShift + kSuitCount * kKeySuitCountBits &&
                  kKeyOrderShift + (kCardsPerSide - 1) * kKeyOrderBits <= 64,
              "the fields of a card key follow one another within 64 bits");

namespace shapes {

constexpr CardKey keyField(int shift, int value) {
  return static_cast<CardKey>(value) << shift;
}
constexpr CardKey suitCountField(int suit, int value) {
  return keyField(kKeySuitCountShift + (suit - 1) * kKeySuitCountBits, value);
}
// The field of the given position (1..4, 0-based), comparing it with the position before.
constexpr CardKey orderField(int position, int value) {
  return keyField(kKeyOrderShift + (position - 1) * kKeyOrderBits, value);
}

constexpr CardKey fieldTops(int shift, int width, int fields) {
  CardKey tops = 0;
  for (int f = 0; f < fields; ++f) tops |= CardKey{1} << (shift + f * width + width - 1);
  return tops;
}

}  // namespace shapes

// The sum's bits that send a side to the rules: a misplaced value, or a card that does not
// sort after the one before it.
constexpr CardKey kKeyRejects = (((CardKey{1} << kKeyMisplacedBits) - 1) << kKeyMisplacedShift) |
                                shapes::fieldTops(kKeyOrderShift, kKeyOrderBits, kCardsPerSide - 1);
// Set when all cards but the jokers share a suit.
constexpr CardKey kKeySharedSuit =
    shapes::fieldTops(kKeySuitCountShift, kKeySuitCountBits, kSuitCount);
// Set unless the side is looked up among the plain shapes: a side the rules take, or a flush
// (about one dealt side in 260), so that the common side passes a single test.
constexpr CardKey kKeyNotPlain = kKeyRejects | kKeySharedSuit;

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

// Jokers stand only in the last two positions (0-based) of a sorted side.
constexpr int kFirstJokerPosition = kCardsPerSide - kMaxJokers;
constexpr int kPlainCards = kCardCount - kMaxJokers;

// A card's number in sortKey order: 1..52, and a joker after them all, 53 in the fourth
// position and 54 in the fifth, so that two jokers sort one after the other.
constexpr int cardOrdinal(int value, int position) {
  if (isJoker(value)) return kPlainCards + 1 + position - kFirstJokerPosition;
  return (rankOf(value) - 2) * kSuitCount + suitOf(value);
}

constexpr bool standsAt(int value, int position) {
  if (value >= kValueBound || !isCardValue(value)) return false;
  return !isJoker(value) || position >= kFirstJokerPosition;
}

constexpr CardKey cardKey(int position, int value) {
  CardKey key = 0;
  // The starts of the sum's counts and order fields ride on the first position's key.
  if (position == 0) {
    for (int suit = 1; suit <= kSuitCount; ++suit) key += suitCountField(suit, kSuitCountStart);
    for (int p = 1; p < kCardsPerSide; ++p) key += orderField(p, kOrderFieldStart);
  }
  if (!standsAt(value, position)) return key + keyField(kKeyMisplacedShift, 1);
  key += static_cast<CardKey>(shapeShare(position, kindOf(rankOf(value))));
  for (int suit = 1; suit <= kSuitCount; ++suit) {
    if (isJoker(value) || suit == suitOf(value)) key += suitCountField(suit, 1);
  }
  // A field of one key may go below zero (it wraps): that of the sum of all five never does.
  const int ordinal = cardOrdinal(value, position);
  if (position > 0) key -= orderField(position, ordinal);
  if (position + 1 < kCardsPerSide) key += orderField(position + 1, ordinal);
  return key;
}

constexpr CardKeyTable buildCardKeys() {
  CardKeyTable table{};
  for (int position = 0; position < kCardsPerSide; ++position) {
    for (int value = 0; value < kKeyValues; ++value)
      table[position][value] = cardKey(position, value);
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
