// The description line and the score text, written from the evaluation's numbers when
// they are asked for, so that an evaluation itself builds no text.
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "poker/hand_evaluation.h"

namespace bravano {
namespace {

constexpr int kScoreDigits = 16;
// "You have Two Pair, Queen's over Jack's, Queen High with a Jack kicker." and a margin.
constexpr int kLongestLine = 96;

// The words of the ranks an evaluation can hold, made once by rankWord.
std::string_view rankWordOf(int rank) {
  static const auto words = [] {
    std::array<std::string, kJokerRank + 1> table;
    for (int r = 0; r <= kJokerRank; ++r) table[r] = rankWord(r);
    return table;
  }();
  return words[rank >= 0 && rank <= kJokerRank ? rank : 0];
}

// Pieces appended one after another into room for the longest line.
class Line {
 public:
  Line() { text_.reserve(kLongestLine); }
  Line& operator<<(std::string_view piece) {
    text_.append(piece);
    return *this;
  }
  Line& rank(int rank) {
    if (rank >= 0 && rank <= kJokerRank) return *this << rankWordOf(rank);
    return *this << rankWord(rank);
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace

std::string HandEvaluation::description() const {
  Line line;
  line << (side == Side::Player ? "You have" : "I have");
  switch (rank) {
    case HandRank::Nothing:
      line << " Nothing,";
      break;
    case HandRank::OnePair:
      line << " a Pair of";
      line.rank(groupRank1) << "'s,";
      break;
    case HandRank::TwoPair:
      line << " Two Pair,";
      line.rank(groupRank1) << "'s over";
      line.rank(groupRank2) << "'s,";
      break;
    case HandRank::ThreeOfAKind:
      line << " Three";
      line.rank(groupRank1) << "'s,";
      break;
    case HandRank::FullHouse:
      // The only category that names no high card.
      line << " a Full House,";
      line.rank(groupRank1) << "'s over";
      line.rank(groupRank2) << "'s.";
      return line.take();
    case HandRank::Flush:
      line << " a Flush,";
      break;
    case HandRank::Straight:
      line << " a Straight,";
      break;
    case HandRank::FourOfAKind:
      line << " Four";
      line.rank(groupRank1) << "'s,";
      break;
    case HandRank::StraightFlush:
      line << " a Straight Flush,";
      break;
    case HandRank::FiveOfAKind:
    case HandRank::Count:
      line << " Five";
      line.rank(groupRank1) << "'s,";
      break;
  }
  line.rank(kickers[1]) << " High";
  if (kickers[2] == 0) return (line << ".").take();
  line << " with a";
  line.rank(kickers[2]) << " kicker.";
  return line.take();
}

std::string HandEvaluation::scoreText() const {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, score,
                                    std::chars_format::general, kScoreDigits);
  return std::string(buffer, result.ptr);
}

}  // namespace bravano
