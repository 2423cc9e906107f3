// bravano-lab eval: each line of standard input holds five different card numbers 1..54
// in any order. They are sorted as the deal sorts them and evaluated as the player's
// hand; the answer is one line of tab-separated fields: the description, the discard
// line, the recommended discards, the pick limit and the score text.
#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "lab/verbs.h"
#include "poker/cards.h"
#include "poker/hand_evaluation.h"

namespace bravano::lab {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The five card numbers of a line, or nothing when the line holds anything else.
std::optional<std::array<int, kCardsPerSide>> parseCards(std::string_view line) {
  std::array<int, kCardsPerSide> cards{};
  Deck seen;
  int count = 0;
  size_t i = 0;
  while (true) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) break;
    size_t end = i;
    while (end < line.size() && !isBlank(line[end])) ++end;
    int number = 0;
    const auto [ptr, error] = std::from_chars(line.data() + i, line.data() + end, number);
    if (error != std::errc{} || ptr != line.data() + end) return std::nullopt;
    if (number < 1 || number > kCardCount || seen.contains(number)) return std::nullopt;
    if (count == kCardsPerSide) return std::nullopt;
    seen.dealt.set(number);
    cards[count++] = number;
    i = end;
  }
  if (count != kCardsPerSide) return std::nullopt;
  return cards;
}

}  // namespace

int runEval(std::istream& in, std::ostream& out, std::ostream& err) {
  int status = 0;
  long lineNumber = 0;
  std::string line;
  HandEvaluation evaluation;
  while (std::getline(in, line)) {
    ++lineNumber;
    const auto cards = parseCards(line);
    if (!cards) {
      err << "bravano-lab eval: line " << lineNumber
          << ": expected five different card numbers 1-54\n";
      status = 1;
      continue;
    }
    Hand hand;
    for (int p = 1; p <= kCardsPerSide; ++p) {
      const int number = (*cards)[p - 1];
      hand.at(Side::Player, p) = {cardValue(number), number};
    }
    sortSide(hand, Side::Player);
    evaluateHand(hand, Side::Player, evaluation);
    out << evaluation.description() << '\t' << evaluation.discardLine() << '\t'
        << evaluation.recommendedDiscards << '\t' << evaluation.discardLimit << '\t'
        << evaluation.scoreText() << '\n';
  }
  return status;
}

}  // namespace bravano::lab
