#include <cstdint>

#include "poker/hand_evaluation.h"
#include "poker/hand_rules.h"
#include "poker/hand_shapes.h"

namespace bravano {
namespace {

constexpr CardKeyTable kCardKeys = shapes::buildCardKeys();

constexpr ShapeTable kShapes = {{
#include "poker/hand_shape_table.inc"
}};

// What the score alone needs, apart from the shapes so that it stays small in the cache.
struct ScoreTable {
  std::array<std::array<double, 2>, kShapeCount> beforeSuit{};
  std::array<std::uint8_t, kShapeCount> topPosition{};
};

constexpr ScoreTable buildScores() {
  ScoreTable table;
  for (int i = 0; i < kShapeCount; ++i) {
    for (int suits : {kSuitsMixed, kSuitsShared}) {
      table.beforeSuit[i][suits] = kShapes[i][suits].scoreBeforeSuit;
    }
    table.topPosition[i] = static_cast<std::uint8_t>(kShapes[i][kSuitsMixed].discardPositions[5]);
  }
  return table;
}

constexpr ScoreTable kScores = buildScores();

// The score's last term by the value of kicker 1's card: its suit times the suit's scale.
constexpr std::array<double, kValueBound> kSuitTerms = [] {
  std::array<double, kValueBound> terms{};
  for (int value = 0; value < kValueBound; ++value) {
    if (shapes::isCardValue(value) && !isJoker(value)) terms[value] = suitTerm(suitOf(value));
  }
  return terms;
}();

// Where a side leads in the tables. found is false for a side that no deal produces
// (unsorted, a value that is no card, a card twice, more than two jokers): such a side
// is evaluated step by step.
struct ShapeLookup {
  bool found = false;
  int index = 0;
  int suits = kSuitsMixed;
};

inline ShapeLookup lookUpShape(const SideValues& values) {
  // Unrolled, so that the keys stay in registers: this is most of the score's cost.
  std::array<CardKey, kCardsPerSide> keys;
#pragma GCC unroll 5
  for (int i = 0; i < kCardsPerSide; ++i) {
    const auto value = static_cast<unsigned>(values[i]);
    keys[i] = kCardKeys[i][value < kValueBound ? value : 0];
  }
  ShapeLookup lookup;
  unsigned suitBits = 0;
  // Strictly ascending sort keys, but for the two jokers, which share theirs and stand
  // last; a joker in position 3 would be a third one.
  bool ordered = keys[0].orderKey != 0 && keys[2].orderKey != kJokerOrderKey;
#pragma GCC unroll 5
  for (int i = 0; i < kCardsPerSide; ++i) {
    lookup.index += keys[i].shapeShare;
    suitBits |= keys[i].suitBit;
    if (i == 0) continue;
    const int key = keys[i].orderKey;
    ordered &= keys[i - 1].orderKey < key || key == kJokerOrderKey;
  }
  lookup.found = ordered;
  lookup.suits = (suitBits & (suitBits - 1)) == 0 ? kSuitsShared : kSuitsMixed;
  return lookup;
}

// The card that became kicker 1, at position 1..5, or none at 0.
inline int suitAt(const SideValues& values, int position) {
  return position == 0 ? 0 : suitOf(values[position - 1]);
}

void fillFromShape(const HandShape& shape, const SideValues& values, Side side, HandEvaluation& e) {
  e.side = side;
  e.rank = static_cast<HandRank>(shape.rank);
  e.jokerCount = shape.jokerCount;
  e.isStraight = shape.isStraight;
  e.isFlush = shape.isFlush;
  e.groupRank1 = shape.groupRank1;
  e.groupRank2 = shape.groupRank2;
  for (int k = 0; k <= kCardsPerSide; ++k) {
    e.kickers[k] = shape.kickers[k];
    e.discardPositions[k] = shape.discardPositions[k];
  }
  e.topKickerSuit = suitAt(values, shape.discardPositions[kCardsPerSide]);
  e.recommendedDiscards = shape.recommendedDiscards;
  e.discardLimit = shape.discardLimit;
  e.score = scoreOf(shape.scoreBeforeSuit, e.topKickerSuit);
}

// Out of line, so that the score's fast path keeps a small frame.
[[gnu::noinline]] double scoreByRules(const SideValues& values) {
  HandEvaluation evaluation;
  applyHandRules(values, Side::Player, evaluation);
  return evaluation.score;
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
    fillFromShape(kShapes[lookup.index][lookup.suits], values, side, evaluation);
  } else {
    applyHandRules(values, side, evaluation);
  }
}

void evaluateHand(const Hand& hand, Side side, HandEvaluation& evaluation) {
  evaluateSide(sideValues(hand, side), side, evaluation);
}

double handScore(const SideValues& values) {
  const ShapeLookup lookup = lookUpShape(values);
  if (!lookup.found) return scoreByRules(values);
  const double beforeSuit = kScores.beforeSuit[lookup.index][lookup.suits];
  const int topPosition = kScores.topPosition[lookup.index];
  // Adding the 0 of no kicker would change no bit either.
  if (topPosition == 0) return beforeSuit;
  return beforeSuit + kSuitTerms[values[topPosition - 1]];
}

double handScore(const Hand& hand, Side side) {
  return handScore(sideValues(hand, side));
}

}  // namespace bravano
