#pragma once
// Hands for the poker tests, written as card values: D + 7 is the seven of Diamonds.

#include <initializer_list>

#include "poker/cards.h"
#include "poker/hand_evaluation.h"

namespace bravano::hands {

constexpr int D = 100;
constexpr int C = 200;
constexpr int H = 300;
constexpr int S = 400;
constexpr int kJoker = kJokerValue;

inline int numberOf(int value) {
  return (suitOf(value) - 1) * 13 + rankOf(value) - 1;
}

// The cards on one side, sorted as the deal sorts them. A side's first joker is card 53,
// its second card 54.
inline void placeCards(Hand& hand, const SideValues& cards, Side side) {
  int jokers = 0;
  for (int p = 1; p <= kCardsPerSide; ++p) {
    const int value = cards[p - 1];
    const int number = value == kJokerValue ? kFirstJoker + jokers++ : numberOf(value);
    hand.at(side, p) = {value, number};
  }
  sortSide(hand, side);
}

inline Hand handOf(const SideValues& cards, Side side) {
  Hand hand;
  placeCards(hand, cards, side);
  return hand;
}

inline HandEvaluation evaluateSorted(const SideValues& cards, Side side = Side::Player) {
  const Hand hand = handOf(cards, side);
  HandEvaluation evaluation;
  evaluateHand(hand, side, evaluation);
  return evaluation;
}

}  // namespace bravano::hands
