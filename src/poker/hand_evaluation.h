#pragma once
// The evaluation of one side's five cards: category, the ranks that break ties, the
// description line, the discard advice and the score that compares two hands.
//
// An evaluation is a value: the round keeps one per side and hands it to whoever needs it.

#include <array>
#include <cstdint>
#include <string>

#include "poker/cards.h"
#include "poker/hand_rank.h"

namespace bravano {

// The card values of one side's positions 1..5, in that order.
using SideValues = std::array<int, kCardsPerSide>;

SideValues sideValues(const Hand& hand, Side side);

// What follows from a side's five ranks (the joker as a fourteenth kind) and whether its
// cards share a suit: the part of an evaluation that the engine looks up whole. Its fields
// are small, so that the lookup is one short copy.
struct ShapeEvaluation {
  HandRank rank = HandRank::Nothing;
  // Three small fields in one byte, which keeps the record at 16 bytes. A side no deal
  // produces may hold five jokers.
  std::uint8_t jokerCount : 3 = 0;
  bool isStraight : 1 = false;  // the rank number matched a straight pattern
  bool isFlush : 1 = false;     // the suit number matched a flush pattern
  // The ranks that occur more than once (2..14, 0 when absent): for two pair and a full
  // house groupRank1 is the higher of the two, whichever of them has three cards.
  std::int8_t groupRank1 = 0;
  std::int8_t groupRank2 = 0;
  // Kicker 1 to kicker 5 at indexes 1..5 (index 0 unused), 0 where unused.
  std::array<std::int8_t, kCardsPerSide + 1> kickers{};
  // Entries 1..5 (index 0 unused): the positions of the loose cards, filled from the
  // right as the kickers were taken, so entry 5 holds kicker 1's position and the
  // lowest loose card's position comes first. 0 in the entries before them.
  std::array<std::int8_t, kCardsPerSide + 1> discardPositions{};
};

struct HandEvaluation : ShapeEvaluation {
  Side side = Side::Player;
  // The suit 1..4 of the card that became kicker 1 when the kickers were taken, or 0.
  int topKickerSuit = 0;
  // The discard advice: how many cards to throw away (0..4), and the most the player
  // may pick in the cursor dialogue.
  int recommendedDiscards = 0;
  int discardLimit = 0;
  // Greater is stronger; equal scores are a tie, which the house wins at the showdown.
  double score = 0;

  // "You have a Pair of 7's, Ace High with a King kicker." and the like.
  std::string description() const;
  // "Recommended Discards: 1 2 5" or "Recommended Discards: None."
  std::string discardLine() const;
  // The score as decimal text with up to 16 significant digits; the showdown reads it
  // back as a number.
  std::string scoreText() const;
};

// Evaluates positions 1..5 of the side, which must be in sortSide order, into
// evaluation. It counts nothing: the round counts a hand in the statistics itself.
void evaluateHand(const Hand& hand, Side side, HandEvaluation& evaluation);
inline HandEvaluation evaluateHand(const Hand& hand, Side side) {
  HandEvaluation evaluation;
  evaluateHand(hand, side, evaluation);
  return evaluation;
}
void evaluateSide(const SideValues& values, Side side, HandEvaluation& evaluation);

// Exactly the score that evaluateHand gives, computing nothing else.
double handScore(const Hand& hand, Side side);
double handScore(const SideValues& values);

}  // namespace bravano
