#pragma once
// The rules of hand evaluation, step by step, as the game plays them: patterns, groups,
// kickers, jokers, discard advice and score. The evaluation looks sides up in a table
// that these steps wrote at build time (hand_shapes.h); a side it cannot look up (not
// sorted, or values no deal produces) goes through these steps directly.

#include "poker/discard_advice.h"
#include "poker/hand_evaluation.h"
#include "poker/pattern_tables.h"

namespace bravano {

constexpr double kWeightScale = 10'000'000'000.0;
constexpr double kGroupRank1Scale = 100'000'000.0;
constexpr double kGroupRank2Scale = 1'000'000.0;
constexpr double kKicker1Scale = 10'000.0;
constexpr double kKicker2Scale = 100.0;
constexpr double kKicker4Scale = 0.1;
constexpr double kKicker5Scale = 0.01;
constexpr double kTopKickerSuitScale = 0.001;

// The score up to its last term. Adding topKickerSuit * kTopKickerSuitScale to it gives
// the score bit for bit, so the fast evaluation keeps this part in its table.
constexpr double scoreBeforeSuit(const HandEvaluation& e) {
  return handRankWeight(e.rank) * kWeightScale + e.groupRank1 * kGroupRank1Scale +
         e.groupRank2 * kGroupRank2Scale + e.kickers[1] * kKicker1Scale +
         e.kickers[2] * kKicker2Scale + e.kickers[3] + e.kickers[4] * kKicker4Scale +
         e.kickers[5] * kKicker5Scale;
}

constexpr double suitTerm(int topKickerSuit) {
  return topKickerSuit * kTopKickerSuitScale;
}

constexpr double scoreOf(double beforeSuit, int topKickerSuit) {
  return beforeSuit + suitTerm(topKickerSuit);
}

namespace rules {

// The evaluation keeps ranks and positions in bytes: rankOf lies within -99..99 for any
// value, even of a side that no deal produces, and positions within 1..5.
constexpr std::int8_t small(int number) {
  return static_cast<std::int8_t>(number);
}

template <typename T, size_t N>
constexpr bool matches(const std::array<T, N>& patterns, T number) {
  for (T pattern : patterns) {
    if (pattern == number) return true;
  }
  return false;
}

// The decimal digits of the five ranks (or suits) read as one number: 2, 3, 4, 6 and a
// joker give 234615.
template <typename T>
constexpr T digitNumber(const SideValues& values, int (*part)(int)) {
  T number = 0;
  for (int value : values) {
    const int digits = part(value);
    number = number * static_cast<T>(digits >= 10 ? 100 : 10) + static_cast<T>(digits);
  }
  return number;
}

constexpr bool isStraightOrFlush(HandRank rank) {
  return rank == HandRank::Straight || rank == HandRank::Flush || rank == HandRank::StraightFlush;
}

constexpr HandRank rankOfPairCount(int pairCount) {
  switch (pairCount) {
    case 0:
      return HandRank::Nothing;
    case 1:
      return HandRank::OnePair;
    case 2:
      return HandRank::TwoPair;
    case 3:
      return HandRank::ThreeOfAKind;
    case 4:
      return HandRank::FullHouse;
    default:  // 6: four of a kind
      return HandRank::FourOfAKind;
  }
}

constexpr void countJokers(const SideValues& values, HandEvaluation& e) {
  for (int value : values) {
    if (suitOf(value) == kJokerSuit) ++e.jokerCount;
  }
}

// The joker tables are consulted only for a side with a joker.
constexpr void matchRankPatterns(const SideValues& values, HandEvaluation& e) {
  const double rankNumber = digitNumber<double>(values, rankOf);
  e.isStraight = matches(kStraightPatterns, rankNumber) ||
                 (e.jokerCount > 0 && matches(kJokerStraightPatterns, rankNumber));
}

constexpr void matchSuitPatterns(const SideValues& values, HandEvaluation& e) {
  const float suitNumber = digitNumber<float>(values, suitOf);
  e.isFlush = matches(kFlushPatterns, suitNumber) ||
              (e.jokerCount > 0 && matches(kJokerFlushPatterns, suitNumber));
}

constexpr void rankStraightOrFlush(HandEvaluation& e) {
  if (e.isStraight && e.isFlush) {
    e.rank = HandRank::StraightFlush;
  } else if (e.isStraight) {
    e.rank = HandRank::Straight;
  } else if (e.isFlush) {
    e.rank = HandRank::Flush;
  }
}

// Counts the pairs of positions with equal ranks; because the ranks ascend, the second
// rank that occurs more than once pushes the first into groupRank2.
constexpr void findGroups(const SideValues& values, HandEvaluation& e) {
  int pairCount = 0;
  for (int i = 0; i < kCardsPerSide; ++i) {
    for (int j = i + 1; j < kCardsPerSide; ++j) {
      const int rank = rankOf(values[i]);
      if (rank != rankOf(values[j]) || rank == kJokerRank) continue;
      ++pairCount;
      if (rank > e.groupRank1) {
        e.groupRank2 = e.groupRank1;
        e.groupRank1 = small(rank);
      }
    }
  }
  e.rank = rankOfPairCount(pairCount);
}

// Every card that is neither a joker nor in a group becomes a kicker, highest first;
// the positions go into discardPositions from the right.
constexpr void takeKickers(const SideValues& values, HandEvaluation& e) {
  for (int p = 1; p <= kCardsPerSide; ++p) {
    const int rank = rankOf(values[p - 1]);
    if (rank <= e.kickers[1] || rank == e.groupRank1 || rank == e.groupRank2 ||
        rank == kJokerRank) {
      continue;
    }
    for (int k = kCardsPerSide; k > 1; --k) e.kickers[k] = e.kickers[k - 1];
    e.kickers[1] = small(rank);
    e.topKickerSuit = suitOf(values[p - 1]);
    for (int k = 1; k < kCardsPerSide; ++k) e.discardPositions[k] = e.discardPositions[k + 1];
    e.discardPositions[kCardsPerSide] = small(p);
  }
}

// Each joker raises the hand one step. A straight, a flush and a full house stay.
constexpr void applyJokers(HandEvaluation& e) {
  for (int joker = 0; joker < e.jokerCount; ++joker) {
    switch (e.rank) {
      case HandRank::Nothing:
        // It pairs the highest card; kicker 3 keeps its value and so repeats kicker 2.
        e.rank = HandRank::OnePair;
        e.groupRank1 = e.kickers[1];
        e.kickers[1] = e.kickers[2];
        e.kickers[2] = e.kickers[3];
        break;
      case HandRank::OnePair:
        e.rank = HandRank::ThreeOfAKind;
        break;
      case HandRank::TwoPair:
        e.rank = HandRank::FullHouse;
        e.kickers[2] = 0;
        break;
      case HandRank::ThreeOfAKind:
        e.rank = HandRank::FourOfAKind;
        e.kickers[2] = 0;
        break;
      case HandRank::FourOfAKind:
        e.rank = HandRank::FiveOfAKind;
        e.kickers[2] = 0;
        e.kickers[1] = e.groupRank1;
        break;
      default:
        break;
    }
  }
}

}  // namespace rules

// Evaluates the five values of a side, counting nothing. Values in sortSide order give
// the game's results; any other values give what the same steps make of them.
constexpr void applyHandRules(const SideValues& values, Side side, HandEvaluation& e) {
  e = HandEvaluation{};
  e.side = side;
  rules::countJokers(values, e);
  rules::matchRankPatterns(values, e);
  rules::matchSuitPatterns(values, e);
  rules::rankStraightOrFlush(e);
  const bool straightOrFlush = rules::isStraightOrFlush(e.rank);
  if (!straightOrFlush) rules::findGroups(values, e);
  rules::takeKickers(values, e);
  // The joker is taken to extend the run upward by one, so kicker 1 is shown as the
  // straight's top card.
  if (e.isStraight && e.jokerCount > 0 && e.kickers[1] < kAceRank) ++e.kickers[1];
  if (straightOrFlush) e.kickers[2] = 0;
  rules::applyJokers(e);
  adviseDiscards(e);
  e.score = scoreOf(scoreBeforeSuit(e), e.topKickerSuit);
}

}  // namespace bravano
