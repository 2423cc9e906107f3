#include "poker/hand_evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "poker/hand_test_support.h"

namespace bravano {
namespace {

using hands::C;
using hands::D;
using hands::H;
using hands::kJoker;
using hands::S;

struct EvaluationCase {
  const char* name;
  SideValues cards;  // any order: they are sorted first
  HandRank rank;
  int groupRank1;
  int groupRank2;
  std::array<int, 5> kickers;
  const char* description;
  const char* discardLine;
  int recommendedDiscards;
  int discardLimit;
};

// The evaluation keeps its ranks and positions in bytes; the tests compare them as numbers.
std::array<int, kCardsPerSide + 1> numbers(
    const std::array<std::int8_t, kCardsPerSide + 1>& bytes) {
  std::array<int, kCardsPerSide + 1> wide{};
  for (size_t i = 0; i < bytes.size(); ++i) wide[i] = bytes[i];
  return wide;
}

const EvaluationCase kCases[] = {
    // clang-format off
    {"PairOfSevens", {D + 7, C + 7, H + 9, S + 13, D + 14},
     HandRank::OnePair, 7, 0, {14, 13, 9, 0, 0},
     "You have a Pair of 7's, Ace High with a King kicker.",
     "Recommended Discards: 3 4 5", 3, 3},
    {"PairKeepsThePair", {D + 2, C + 5, H + 9, S + 9, D + 13},
     HandRank::OnePair, 9, 0, {13, 5, 2, 0, 0},
     "You have a Pair of 9's, King High with a 5 kicker.",
     "Recommended Discards: 1 2 5", 3, 3},
    {"AceNeverCountsLow", {D + 2, C + 3, H + 4, S + 5, D + 14},
     HandRank::Nothing, 0, 0, {14, 5, 4, 3, 2},
     "You have Nothing, Ace High with a 5 kicker.",
     "Recommended Discards: 1 2 3 4", 4, 4},
    {"NothingKeepsItsTwoHighest", {D + 3, C + 6, H + 8, S + 10, D + 12},
     HandRank::Nothing, 0, 0, {12, 10, 8, 6, 3},
     "You have Nothing, Queen High with a 10 kicker.",
     "Recommended Discards: 1 2 3", 3, 3},
    {"NothingWithAnAceKeepsTheAce", {D + 3, C + 6, H + 8, S + 10, D + 14},
     HandRank::Nothing, 0, 0, {14, 10, 8, 6, 3},
     "You have Nothing, Ace High with a 10 kicker.",
     "Recommended Discards: 1 2 3 4", 4, 4},
    {"TwoPairThrowsTheOddCard", {D + 3, C + 3, H + 7, S + 7, D + 13},
     HandRank::TwoPair, 7, 3, {13, 0, 0, 0, 0},
     "You have Two Pair, 7's over 3's, King High.",
     "Recommended Discards: 5", 1, 3},
    {"OddCardOfTwoPairFirst", {D + 2, C + 9, H + 9, S + 12, D + 12},
     HandRank::TwoPair, 12, 9, {2, 0, 0, 0, 0},
     "You have Two Pair, Queen's over 9's, 2 High.",
     "Recommended Discards: 1", 1, 3},
    {"ThreeOfAKind", {D + 4, C + 4, H + 4, S + 9, D + 13},
     HandRank::ThreeOfAKind, 4, 0, {13, 9, 0, 0, 0},
     "You have Three 4's, King High with a 9 kicker.",
     "Recommended Discards: 4 5", 2, 3},
    {"FullHouseLedByThePair", {D + 5, C + 5, H + 5, S + 9, D + 9},
     HandRank::FullHouse, 9, 5, {0, 0, 0, 0, 0},
     "You have a Full House, 9's over 5's.",
     "Recommended Discards: None.", 0, 5},
    {"FourSixesAndAKing", {D + 6, C + 6, H + 6, S + 6, D + 13},
     HandRank::FourOfAKind, 6, 0, {13, 0, 0, 0, 0},
     "You have Four 6's, King High.",
     "Recommended Discards: 5", 1, 3},
    {"NaturalStraight", {D + 10, C + 11, H + 12, S + 13, D + 14},
     HandRank::Straight, 0, 0, {14, 0, 12, 11, 10},
     "You have a Straight, Ace High.",
     "Recommended Discards: None.", 0, 3},
    {"FlushOfAceJackNine", {S + 14, S + 11, S + 9, S + 6, S + 3},
     HandRank::Flush, 0, 0, {14, 0, 9, 6, 3},
     "You have a Flush, Ace High.",
     "Recommended Discards: None.", 0, 3},
    {"NaturalStraightFlush", {H + 5, H + 6, H + 7, H + 8, H + 9},
     HandRank::StraightFlush, 0, 0, {9, 0, 7, 6, 5},
     "You have a Straight Flush, 9 High.",
     "Recommended Discards: None.", 0, 3},
    // Jokers.
    {"JokerFillsAnInsideStraight", {D + 2, C + 3, H + 4, S + 6, kJoker},
     HandRank::Straight, 0, 0, {7, 0, 3, 2, 0},
     "You have a Straight, 7 High.",
     "Recommended Discards: None.", 0, 3},
    {"JokerBelowAceHighStraight", {D + 11, C + 12, H + 13, S + 14, kJoker},
     HandRank::Straight, 0, 0, {14, 0, 12, 11, 0},
     "You have a Straight, Ace High.",
     "Recommended Discards: None.", 0, 3},
    {"TwoJokersExtendThreeInSequence", {D + 2, C + 3, H + 4, kJoker, kJoker},
     HandRank::Straight, 0, 0, {5, 0, 2, 0, 0},
     "You have a Straight, 5 High.",
     "Recommended Discards: None.", 0, 3},
    {"TwoJokersDoNotSpanFiveRanks", {D + 2, C + 4, H + 6, kJoker, kJoker},
     HandRank::ThreeOfAKind, 6, 0, {4, 2, 2, 0, 0},
     "You have Three 6's, 4 High with a 2 kicker.",
     "Recommended Discards: 1 2", 2, 3},
    {"NoLowAceWithAJoker", {D + 14, C + 2, H + 3, S + 4, kJoker},
     HandRank::OnePair, 14, 0, {4, 3, 3, 2, 0},
     "You have a Pair of Ace's, 4 High with a 3 kicker.",
     "Recommended Discards: 1 2 3", 3, 3},
    {"FourHeartsAndAJoker", {H + 3, H + 6, H + 9, H + 12, kJoker},
     HandRank::Flush, 0, 0, {12, 0, 6, 3, 0},
     "You have a Flush, Queen High.",
     "Recommended Discards: None.", 0, 3},
    {"ThreeHeartsAndTwoJokers", {H + 2, H + 7, H + 13, kJoker, kJoker},
     HandRank::Flush, 0, 0, {13, 0, 2, 0, 0},
     "You have a Flush, King High.",
     "Recommended Discards: None.", 0, 3},
    {"JokerStraightFlush", {H + 5, H + 6, H + 7, H + 8, kJoker},
     HandRank::StraightFlush, 0, 0, {9, 0, 6, 5, 0},
     "You have a Straight Flush, 9 High.",
     "Recommended Discards: None.", 0, 3},
    {"JokerPairsTheHighestCard", {D + 3, C + 7, H + 9, S + 13, kJoker},
     HandRank::OnePair, 13, 0, {9, 7, 7, 3, 0},
     "You have a Pair of King's, 9 High with a 7 kicker.",
     "Recommended Discards: 1 2 3", 3, 3},
    {"PairAndJokerIsThree", {D + 5, C + 5, H + 9, S + 13, kJoker},
     HandRank::ThreeOfAKind, 5, 0, {13, 9, 0, 0, 0},
     "You have Three 5's, King High with a 9 kicker.",
     "Recommended Discards: 3 4", 2, 3},
    {"TwoPairAndJokerIsFullHouse", {D + 4, C + 4, H + 8, S + 8, kJoker},
     HandRank::FullHouse, 8, 4, {0, 0, 0, 0, 0},
     "You have a Full House, 8's over 4's.",
     "Recommended Discards: None.", 0, 5},
    {"PairAndTwoJokersIsFour", {D + 5, C + 5, H + 9, kJoker, kJoker},
     HandRank::FourOfAKind, 5, 0, {9, 0, 0, 0, 0},
     "You have Four 5's, 9 High.",
     "Recommended Discards: 3", 1, 3},
    {"ThreeAndJokerIsFour", {D + 10, C + 10, H + 10, S + 2, kJoker},
     HandRank::FourOfAKind, 10, 0, {2, 0, 0, 0, 0},
     "You have Four 10's, 2 High.",
     "Recommended Discards: 1", 1, 3},
    {"FourAndJokerIsFive", {D + 11, C + 11, H + 11, S + 11, kJoker},
     HandRank::FiveOfAKind, 11, 0, {11, 0, 0, 0, 0},
     "You have Five Jack's, Jack High.",
     "Recommended Discards: None.", 0, 5},
    {"ThreeAndTwoJokersIsFive", {D + 8, C + 8, H + 8, kJoker, kJoker},
     HandRank::FiveOfAKind, 8, 0, {8, 0, 0, 0, 0},
     "You have Five 8's, 8 High.",
     "Recommended Discards: None.", 0, 5},
    // clang-format on
};

class EvaluateCase : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(EvaluateCase, RankWordsAndAdvice) {
  const EvaluationCase& c = GetParam();
  const HandEvaluation e = hands::evaluateSorted(c.cards);
  EXPECT_EQ(e.rank, c.rank) << handRankName(e.rank);
  EXPECT_EQ(e.groupRank1, c.groupRank1);
  EXPECT_EQ(e.groupRank2, c.groupRank2);
  for (int k = 1; k <= kCardsPerSide; ++k) EXPECT_EQ(e.kickers[k], c.kickers[k - 1]) << k;
  EXPECT_EQ(e.description(), c.description);
  EXPECT_EQ(e.discardLine(), c.discardLine);
  EXPECT_EQ(e.recommendedDiscards, c.recommendedDiscards);
  EXPECT_EQ(e.discardLimit, c.discardLimit);
}

INSTANTIATE_TEST_SUITE_P(Hands, EvaluateCase, ::testing::ValuesIn(kCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(Evaluate, HouseDescriptionSaysI) {
  const HandEvaluation e = hands::evaluateSorted({D + 9, C + 9, H + 9, S + 5, D + 5}, Side::House);
  EXPECT_EQ(e.description(), "I have a Full House, 9's over 5's.");
}

TEST(Evaluate, ScoreSumsTheWeightedRanksAndTheTopSuit) {
  // Weight 1, the pair of 7's, kickers 14, 13 and 9, the ace of Diamonds (suit 1).
  const HandEvaluation e = hands::evaluateSorted({D + 7, C + 7, H + 9, S + 13, D + 14});
  EXPECT_EQ(e.topKickerSuit, 1);
  EXPECT_EQ(e.score, 10'000'000'000.0 + 7 * 100'000'000.0 + 14 * 10'000.0 + 13 * 100.0 + 9 + 0.001);
  EXPECT_EQ(e.scoreText(), "10700141309.001");
  // A flush: kicker 2 is cleared, kickers 3 to 5 count with their scales.
  const HandEvaluation flush = hands::evaluateSorted({S + 14, S + 11, S + 9, S + 6, S + 3});
  EXPECT_EQ(flush.topKickerSuit, 4);
  EXPECT_EQ(flush.scoreText(), "50000140009.634");
}

TEST(Evaluate, DiscardPositionsFillFromTheRight) {
  const HandEvaluation pair = hands::evaluateSorted({D + 2, C + 5, H + 9, S + 9, D + 13});
  EXPECT_EQ(numbers(pair.discardPositions), (std::array<int, 6>{0, 0, 0, 1, 2, 5}));
  const HandEvaluation joker = hands::evaluateSorted({D + 3, C + 7, H + 9, S + 13, kJoker});
  EXPECT_EQ(numbers(joker.discardPositions), (std::array<int, 6>{0, 0, 1, 2, 3, 4}));
  EXPECT_EQ(joker.jokerCount, 1);
  const HandEvaluation fullHouse = hands::evaluateSorted({D + 5, C + 5, H + 5, S + 9, D + 9});
  EXPECT_EQ(numbers(fullHouse.discardPositions), (std::array<int, 6>{}));
  EXPECT_EQ(fullHouse.topKickerSuit, 0);
}

TEST(Evaluate, EachEvaluationOverwritesTheLast) {
  HandEvaluation e;
  e = hands::evaluateSorted({D + 3, C + 7, H + 9, S + 13, kJoker});
  Hand hand = hands::handOf({D + 5, C + 5, H + 5, S + 9, D + 9}, Side::House);
  evaluateHand(hand, Side::House, e);
  EXPECT_EQ(e.jokerCount, 0);
  EXPECT_EQ(numbers(e.discardPositions), (std::array<int, 6>{}));
  EXPECT_EQ(numbers(e.kickers), (std::array<int, 6>{}));
  EXPECT_EQ(e.side, Side::House);
}

// One hand of each category, weakest first; every comparison goes by the weights of this
// game: a flush beats a full house, a straight beats a flush.
TEST(Evaluate, CategoriesOrderByScore) {
  const std::vector<SideValues> ascending = {
      {D + 2, C + 3, H + 4, S + 5, D + 14},      // nothing, ace high
      {D + 2, C + 2, H + 3, S + 4, D + 5},       // the weakest pair
      {D + 2, C + 2, H + 3, S + 3, D + 4},       // two pair
      {D + 2, C + 2, H + 2, S + 3, D + 4},       // three of a kind
      {D + 14, C + 14, H + 14, S + 13, D + 13},  // the best full house
      {D + 2, D + 3, D + 4, D + 5, D + 7},       // the weakest flush
      {D + 2, C + 3, H + 4, S + 5, D + 6},       // the weakest straight
      {D + 2, C + 2, H + 2, S + 2, D + 3},       // four of a kind
      {D + 2, D + 3, D + 4, D + 5, D + 6},       // straight flush
      {D + 2, C + 2, H + 2, kJoker, kJoker},     // five of a kind
  };
  for (size_t i = 0; i < ascending.size(); ++i) {
    const HandEvaluation e = hands::evaluateSorted(ascending[i]);
    EXPECT_EQ(rankIndex(e.rank), static_cast<int>(i));
    if (i > 0) {
      EXPECT_LT(hands::evaluateSorted(ascending[i - 1]).score, e.score) << i;
    }
  }
}

TEST(Evaluate, EqualHandsTie) {
  // Two pair and a joker against the same two pair and the other joker, and against the
  // natural full house: equal scores, which the house wins at the showdown.
  Hand hand;
  hands::placeCards(hand, {D + 9, C + 9, D + 5, C + 5, kJoker}, Side::Player);
  hands::placeCards(hand, {H + 5, S + 5, H + 9, S + 9, kJoker}, Side::House);
  HandEvaluation player;
  HandEvaluation house;
  evaluateHand(hand, Side::Player, player);
  evaluateHand(hand, Side::House, house);
  EXPECT_EQ(player.score, house.score);
  EXPECT_EQ(player.scoreText(), house.scoreText());
  const HandEvaluation natural = hands::evaluateSorted({D + 9, C + 9, H + 9, S + 5, D + 5});
  EXPECT_EQ(natural.score, player.score);
}

TEST(Evaluate, JokerPairOutscoresTheNaturalPair) {
  // The joker step leaves kicker 3 equal to kicker 2: 9, 7, 7, 3 beats 9, 7, 4.
  const HandEvaluation joker = hands::evaluateSorted({D + 3, C + 7, H + 9, S + 13, kJoker});
  const HandEvaluation natural = hands::evaluateSorted({D + 4, C + 7, H + 9, S + 13, D + 13});
  EXPECT_EQ(natural.rank, HandRank::OnePair);
  EXPECT_EQ(natural.groupRank1, 13);
  EXPECT_GT(joker.score, natural.score);
}

TEST(Evaluate, ScoreAloneEqualsTheFullEvaluation) {
  const Hand hand = hands::handOf({D + 3, C + 7, H + 9, S + 13, kJoker}, Side::House);
  HandEvaluation e;
  evaluateHand(hand, Side::House, e);
  EXPECT_EQ(handScore(hand, Side::House), e.score);
}

}  // namespace
}  // namespace bravano
