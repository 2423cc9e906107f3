#include "poker/hand_evaluation.h"

#include <cstdint>

#include "poker/hand_rules.h"
#include "poker/hand_shapes.h"

namespace bravano {
namespace {

constexpr CardKeyTable kCardKeys = shapes::buildCardKeys();

constexpr ShapeTable kShapes = {{
#include "poker/hand_shape_table.inc"
}};

// kShapes itself stays out of the program: the evaluation reads two tables made from it
// at compile time. What the score alone needs, small so that it stays in the cache: suit-
// major as kShapes, so that the plain shapes that nearly every side has stand together.
struct ScoreTable {
  std::array<std::array<double, kShapeCount>, 2> beforeSuit{};
  // The index in the side (0..4) of the card that becomes kicker 1, or kNoKicker.
  std::array<std::uint8_t, kShapeCount> topIndex{};
  // By the value of kicker 1's card: the score's last term, its suit times the suit's scale.
  // Here, beside the rest, so that one address reaches every part of the table.
  std::array<double, kValueBound> suitTerms{};
};

constexpr std::uint8_t kNoKicker = kCardsPerSide;

// By the value of kicker 1's card (0 for none): its suit. A table, so that nothing waits
// for a division.
constexpr std::array<std::uint8_t, kValueBound> kSuitOfValue = [] {
  std::array<std::uint8_t, kValueBound> suits{};
  for (int value = 0; value < kValueBound; ++value) {
    if (shapes::isCardValue(value) && !isJoker(value)) {
      suits[value] = static_cast<std::uint8_t>(suitOf(value));
    }
  }
  return suits;
}();

constexpr ScoreTable buildScores() {
  ScoreTable table;
  for (int i = 0; i < kShapeCount; ++i) {
    for (int suits : {kSuitsMixed, kSuitsShared}) {
      table.beforeSuit[suits][i] = kShapes[suits][i].scoreBeforeSuit;
    }
    const int position = kShapes[kSuitsMixed][i].evaluation.discardPositions[kCardsPerSide];
    table.topIndex[i] = position == 0 ? kNoKicker : static_cast<std::uint8_t>(position - 1);
  }
  for (int value = 0; value < kValueBound; ++value) {
    table.suitTerms[value] = suitTerm(kSuitOfValue[value]);
  }
  return table;
}

constexpr ScoreTable kScores = buildScores();

// What the full evaluation copies, suit-major as kShapes: 32 bytes a shape, aligned so that
// each entry lies within one cache line and takes few loads.
struct alignas(32) ShapeEntry {
  ShapeEvaluation evaluation;
  int recommendedDiscards = 0;
  int discardLimit = 0;
  double beforeSuit = 0;
};

static_assert(sizeof(ShapeEntry) == 32, "a shape's entry fills half a cache line");

using ShapeEntryTable = std::array<std::array<ShapeEntry, kShapeCount>, 2>;

constexpr ShapeEntryTable buildShapeEntries() {
  ShapeEntryTable table{};
  for (int suits : {kSuitsMixed, kSuitsShared}) {
    for (int i = 0; i < kShapeCount; ++i) {
      const HandShape& shape = kShapes[suits][i];
      table[suits][i] = {shape.evaluation, shape.recommendedDiscards, shape.discardLimit,
                         shape.scoreBeforeSuit};
    }
  }
  return table;
}

constexpr ShapeEntryTable kShapeEntries = buildShapeEntries();

// Where a side leads in the tables. found is false for a side that no deal produces
// (unsorted, a value that is no card, a card twice, more than two jokers): such a side
// is evaluated step by step.
struct ShapeLookup {
  bool found = false;
  int index = 0;
  int suits = kSuitsMixed;
};

inline CardKey keySum(const SideValues& values) {
  CardKey sum = 0;
#pragma GCC unroll 5
  for (int i = 0; i < kCardsPerSide; ++i) sum += kCardKeys[i][static_cast<unsigned>(values[i])];
  return sum;
}

inline ShapeLookup lookUpShape(const SideValues& values) {
  ShapeLookup lookup;
  if (!hasKeys(values)) return lookup;
  const CardKey sum = keySum(values);
  lookup.found = (sum & kKeyRejects) == 0;
  lookup.index = static_cast<int>(sum & kKeyIndexMask);
  lookup.suits = (sum & kKeySharedSuit) != 0 ? kSuitsShared : kSuitsMixed;
  return lookup;
}

// The value of the card that became kicker 1, or 0 when none did (its suit term is 0).
// It comes through the small table of kicker 1's positions, not the shape's.
inline int topKickerValue(const SideValues& values, int index) {
  const int top = kScores.topIndex[index];
  return top == kNoKicker ? 0 : values[top];
}

// Every field but the side and kicker 1's suit comes from the shape's entry, in a few wide
// copies: the less work waits for the entry's load, the more evaluations overlap theirs,
// which is most of the cost.
void fillFromShape(const ShapeLookup& lookup, int topValue, Side side, HandEvaluation& e) {
  const ShapeEntry& entry = kShapeEntries[lookup.suits][lookup.index];
  static_cast<ShapeEvaluation&>(e) = entry.evaluation;
  e.side = side;
  e.topKickerSuit = kSuitOfValue[topValue];
  e.recommendedDiscards = entry.recommendedDiscards;
  e.discardLimit = entry.discardLimit;
  e.score = entry.beforeSuit + kScores.suitTerms[topValue];
}

// Out of line, so that the score's fast path keeps a small frame.
[[gnu::noinline]] double scoreByRules(const SideValues& values) {
  HandEvaluation evaluation;
  applyHandRules(values, Side::Player, evaluation);
  return evaluation.score;
}

// The score from one half of the table: the shape's score before kicker 1's suit, and the
// term of kicker 1's card, which the small table of kicker 1's positions finds in the side.
inline double lookedUpScore(const SideValues& values, int suits, CardKey sum) {
  const auto index = static_cast<unsigned>(sum & kKeyIndexMask);
  const double beforeSuit = kScores.beforeSuit[suits][index];
  const unsigned top = kScores.topIndex[index];
  // A side with no kicker has no card to read, and its term of 0 would change no bit.
  if (top == kNoKicker) [[unlikely]]
    return beforeSuit;
  return beforeSuit + kScores.suitTerms[static_cast<unsigned>(values[top])];
}

// A flush or a side the rules take, out of line so that the common side's path stays short.
[[gnu::noinline]] double uncommonScore(const SideValues& values, CardKey sum) {
  if ((sum & kKeyRejects) != 0) return scoreByRules(values);
  return lookedUpScore(values, kSuitsShared, sum);
}

}  // namespace

SideValues sideValues(const Hand& hand, Side side) {
  SideValues values;
  for (int p = 1; p <= kCardsPerSide; ++p) values[p - 1] = hand.at(side, p).value;
  return values;
}

void evaluateSide(const SideValues& values, Side side, HandEvaluation& evaluation) {
  const ShapeLookup lookup = lookUpShape(values);
  if (lookup.found) {
    // Read before the evaluation is written, which for all the compiler knows overlaps
    // values.
    const int topValue = topKickerValue(values, lookup.index);
    fillFromShape(lookup, topValue, side, evaluation);
  } else {
    applyHandRules(values, side, evaluation);
  }
}

void evaluateHand(const Hand& hand, Side side, HandEvaluation& evaluation) {
  evaluateSide(sideValues(hand, side), side, evaluation);
}

double handScore(const SideValues& values) {
  if (!hasKeys(values)) [[unlikely]]
    return scoreByRules(values);
  const CardKey sum = keySum(values);
  if ((sum & kKeyNotPlain) != 0) [[unlikely]]
    return uncommonScore(values, sum);
  return lookedUpScore(values, kSuitsMixed, sum);
}

double handScore(const Hand& hand, Side side) {
  return handScore(sideValues(hand, side));
}

}  // namespace bravano
