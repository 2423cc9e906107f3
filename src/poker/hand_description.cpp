// The description line and the score text, written from the evaluation's numbers when
// they are asked for, so an evaluation itself builds no text.
#include <charconv>
#include <string>

#include "poker/hand_evaluation.h"

namespace bravano {
namespace {

constexpr int kScoreDigits = 16;

std::string pluralRank(int rank) {
  return rankWord(rank) + "'s";
}

}  // namespace

std::string HandEvaluation::description() const {
  std::string text = side == Side::Player ? "You have" : "I have";
  switch (rank) {
    case HandRank::Nothing:
      text += " Nothing,";
      break;
    case HandRank::OnePair:
      text += " a Pair of" + pluralRank(groupRank1) + ",";
      break;
    case HandRank::TwoPair:
      text += " Two Pair," + pluralRank(groupRank1) + " over" + pluralRank(groupRank2) + ",";
      break;
    case HandRank::ThreeOfAKind:
      text += " Three" + pluralRank(groupRank1) + ",";
      break;
    case HandRank::FullHouse:
      // The only category without its high card.
      return text + " a Full House," + pluralRank(groupRank1) + " over" + pluralRank(groupRank2) +
             ".";
    case HandRank::Flush:
      text += " a Flush,";
      break;
    case HandRank::Straight:
      text += " a Straight,";
      break;
    case HandRank::FourOfAKind:
      text += " Four" + pluralRank(groupRank1) + ",";
      break;
    case HandRank::StraightFlush:
      text += " a Straight Flush,";
      break;
    case HandRank::FiveOfAKind:
    case HandRank::Count:
      text += " Five" + pluralRank(groupRank1) + ",";
      break;
  }
  text += rankWord(kickers[1]) + " High";
  if (kickers[2] != 0) return text + " with a" + rankWord(kickers[2]) + " kicker.";
  return text + ".";
}

std::string HandEvaluation::scoreText() const {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, score,
                                    std::chars_format::general, kScoreDigits);
  return std::string(buffer, result.ptr);
}

}  // namespace bravano
