#include "poker/cards.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/fakes/scripted_random.h"

namespace bravano {
namespace {

TEST(Cards, ValuesBySuitAndRank) {
  EXPECT_EQ(cardValue(1), 102);
  EXPECT_EQ(cardValue(13), 114);
  EXPECT_EQ(cardValue(14), 202);
  EXPECT_EQ(cardValue(26), 214);
  EXPECT_EQ(cardValue(27), 302);
  EXPECT_EQ(cardValue(39), 314);
  EXPECT_EQ(cardValue(40), 402);
  EXPECT_EQ(cardValue(52), 414);
  EXPECT_EQ(cardValue(53), kJokerValue);
  EXPECT_EQ(cardValue(54), kJokerValue);
  EXPECT_TRUE(isJoker(cardValue(54)));
  EXPECT_FALSE(isJoker(cardValue(52)));
  EXPECT_EQ(sortKey(cardValue(40 + 5)), 74);  // seven of Spades
}

TEST(Cards, DealGivesTenDistinctCardsAndRemembersThem) {
  SeededRandom random(7);
  for (int round = 0; round < 200; ++round) {
    Deck deck;
    Hand hand;
    shuffle(deck, hand);
    dealHands(deck, hand, random);
    std::set<int> numbers;
    for (int slot = 1; slot <= kHandSlots; ++slot) {
      ASSERT_NE(hand[slot].number, 0);
      EXPECT_EQ(hand[slot].value, cardValue(hand[slot].number));
      numbers.insert(hand[slot].number);
    }
    EXPECT_EQ(numbers.size(), 10u);
    EXPECT_EQ(deck.dealt.count(), 10u);
    for (int n : numbers) EXPECT_TRUE(deck.contains(n));
    for (Side side : {Side::Player, Side::House}) {
      for (int p = 1; p < kCardsPerSide; ++p) {
        EXPECT_LE(sortKey(hand.at(side, p).value), sortKey(hand.at(side, p + 1).value));
      }
    }
  }
}

TEST(Cards, DealTakesCardsInPairsAndRedrawsBothOnACollision) {
  // Card numbers are floor(54 r) + 1: r = (n - 0.5) / 54 draws card n.
  auto r = [](int n) { return (n - 0.5) / 54; };
  ScriptedRandom random(
      {r(1), r(1), r(1), r(2), r(3), r(4), r(5), r(6), r(1), r(7), r(7), r(8), r(9), r(10)});
  Deck deck;
  Hand hand;
  dealHands(deck, hand, random);
  // (1,1) collides, (1,2) dealt, (3,4), (5,6), (1,7) collides with 1, (7,8), (9,10).
  EXPECT_EQ(hand.at(Side::Player, 1).number, 1);
  EXPECT_EQ(hand.at(Side::House, 1).number, 2);
  std::set<int> player, house;
  for (int p = 1; p <= 5; ++p) {
    player.insert(hand.at(Side::Player, p).number);
    house.insert(hand.at(Side::House, p).number);
  }
  EXPECT_EQ(player, (std::set<int>{1, 3, 5, 7, 9}));
  EXPECT_EQ(house, (std::set<int>{2, 4, 6, 8, 10}));
}

TEST(Cards, ReplacementNeverReturnsADealtCard) {
  SeededRandom random(3);
  Deck deck;
  Hand hand;
  dealHands(deck, hand, random);
  for (int slot = 1; slot <= kHandSlots; ++slot) drawReplacement(deck, hand, slot, random);
  for (int slot = 1; slot <= kHandSlots; ++slot) drawReplacement(deck, hand, slot, random);
  EXPECT_EQ(deck.dealt.count(), 30u);
  shuffle(deck, hand);
  EXPECT_EQ(deck.dealt.count(), 0u);
  EXPECT_EQ(hand[1].number, 0);
}

TEST(Cards, SortPutsJokersLastAndEqualRanksInSuitOrder) {
  Hand hand;
  const int numbers[] = {54, 40 + 5, 53, 1 + 5, 13};  // joker, 7S, joker, 7D, AD
  for (int p = 1; p <= 5; ++p)
    hand.at(Side::House, p) = {cardValue(numbers[p - 1]), numbers[p - 1]};
  sortSide(hand, Side::House);
  EXPECT_EQ(hand.at(Side::House, 1).number, 6);   // seven of Diamonds
  EXPECT_EQ(hand.at(Side::House, 2).number, 45);  // seven of Spades
  EXPECT_EQ(hand.at(Side::House, 3).number, 13);  // ace of Diamonds
  EXPECT_TRUE(isJoker(hand.at(Side::House, 4).value));
  EXPECT_TRUE(isJoker(hand.at(Side::House, 5).value));
  // The player's side is untouched.
  EXPECT_EQ(hand.at(Side::Player, 1).number, 0);
}

TEST(Cards, SortFixesTheOrderOfTwoJokers) {
  // The exchange procedure swaps equal keys too; whatever order it leaves, it is the
  // same order every time for the same input.
  for (int first : {53, 54}) {
    Hand hand;
    const int numbers[] = {first, 107 - first, 2, 3, 4};
    for (int p = 1; p <= 5; ++p)
      hand.at(Side::Player, p) = {cardValue(numbers[p - 1]), numbers[p - 1]};
    sortSide(hand, Side::Player);
    EXPECT_TRUE(isJoker(hand.at(Side::Player, 4).value));
    EXPECT_TRUE(isJoker(hand.at(Side::Player, 5).value));
    EXPECT_EQ(hand.at(Side::Player, 1).number, 2);
  }
}

TEST(Cards, NamesInWords) {
  EXPECT_EQ(cardName(210), " 10 of Clubs.");
  EXPECT_EQ(cardName(411), " Jack of Spades.");
  EXPECT_EQ(cardName(307), " 7 of Hearts.");
  EXPECT_EQ(cardName(114), " Ace of Diamonds.");
  EXPECT_EQ(rankWord(13), " King");
}

}  // namespace
}  // namespace bravano
