#pragma once
// The category of a poker hand and its weight.
//
// The weights are the order of strength in this game, which is not the common one: a
// flush (5) beats a full house (4) and a straight (5.5) beats a flush. Every comparison
// between two hands goes through these weights (by way of the score).

#include <array>
#include <cstdint>

namespace bravano {

// In weight order, weakest first. One byte, as the evaluation's lookup table keeps it.
enum class HandRank : std::int8_t {
  Nothing,
  OnePair,
  TwoPair,
  ThreeOfAKind,
  FullHouse,
  Flush,
  Straight,
  FourOfAKind,
  StraightFlush,
  FiveOfAKind,
  Count
};

constexpr int kHandRankCount = static_cast<int>(HandRank::Count);

constexpr int rankIndex(HandRank rank) {
  return static_cast<int>(rank);
}

constexpr std::array<double, kHandRankCount> kHandRankWeights = {0, 1, 2, 3, 4, 5, 5.5, 6, 7, 8};

constexpr double handRankWeight(HandRank rank) {
  return kHandRankWeights[rankIndex(rank)];
}

// The enumerator's own name ("OnePair"), as the bench prints it.
constexpr const char* handRankName(HandRank rank) {
  constexpr std::array<const char*, kHandRankCount> kNames = {
      "Nothing", "OnePair",  "TwoPair",     "ThreeOfAKind",  "FullHouse",
      "Flush",   "Straight", "FourOfAKind", "StraightFlush", "FiveOfAKind"};
  return kNames[rankIndex(rank)];
}

}  // namespace bravano
