#pragma once
// The engine's signature: every set of five different cards evaluated, counted by
// category, and all their scores folded into one checksum. A change to the evaluation
// that alters these numbers says why.

#include <array>
#include <cstdint>
#include <vector>

#include "poker/hand_evaluation.h"

namespace bravano {

// C(54, 5): the two jokers are different cards.
constexpr long kFiveCardSets = 3'162'510;

// Calls visit(const SideValues&) for every set of five different card numbers, in
// ascending order of the sets' card numbers, each side sorted as the deal sorts it.
template <typename Visit>
void forEachFiveCardSide(Visit&& visit) {
  Hand hand;
  std::array<int, kCardsPerSide> n{};
  for (n[0] = 1; n[0] <= kCardCount; ++n[0]) {
    for (n[1] = n[0] + 1; n[1] <= kCardCount; ++n[1]) {
      for (n[2] = n[1] + 1; n[2] <= kCardCount; ++n[2]) {
        for (n[3] = n[2] + 1; n[3] <= kCardCount; ++n[3]) {
          for (n[4] = n[3] + 1; n[4] <= kCardCount; ++n[4]) {
            for (int p = 1; p <= kCardsPerSide; ++p) {
              hand.at(Side::Player, p) = {cardValue(n[p - 1]), n[p - 1]};
            }
            sortSide(hand, Side::Player);
            visit(sideValues(hand, Side::Player));
          }
        }
      }
    }
  }
}

// FNV-1a over the eight bytes of each score's bit pattern, lowest byte first.
class ScoreChecksum {
 public:
  void add(double score);
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

struct EngineSignature {
  std::array<long, kHandRankCount> rankCounts{};
  long hands = 0;
  std::uint64_t checksum = 0;
  // Sides whose score alone (handScore) differs from their full evaluation's: always 0.
  long scoreMismatches = 0;
};

// All the sides of forEachFiveCardSide, in its order.
std::vector<SideValues> fiveCardSides();

// The signature of the given sides, in their order; of fiveCardSides() by default.
EngineSignature engineSignature(const std::vector<SideValues>& sides);
EngineSignature engineSignature();

}  // namespace bravano
