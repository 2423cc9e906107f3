#pragma once
// Cards, the hand, the deck and the deal.
//
// A card is known by its number 1..54 and by its value suit * 100 + rank: suits 1..4
// are Diamonds, Clubs, Hearts, Spades, ranks 2..14 with the ace high. Cards 53 and 54
// are the two jokers, both of value 515 (suit 5, rank 15); only their numbers differ.

#include <array>
#include <bitset>
#include <string>

#include "core/random_source.h"

namespace bravano {

constexpr int kCardCount = 54;
constexpr int kFirstJoker = 53;
constexpr int kJokerValue = 515;
constexpr int kJokerRank = 15;
constexpr int kJokerSuit = 5;
constexpr int kAceRank = 14;
constexpr int kCardsPerSide = 5;
constexpr int kHandSlots = 10;

enum class Side { Player = 0, House = 1 };

constexpr int slotBase(Side side) {
  return 5 * static_cast<int>(side);
}

constexpr int cardValue(int cardNumber) {
  if (cardNumber >= kFirstJoker) return kJokerValue;
  return ((cardNumber - 1) / 13 + 1) * 100 + ((cardNumber - 1) % 13) + 2;
}
constexpr int rankOf(int value) {
  return value % 100;
}
constexpr int suitOf(int value) {
  return value / 100;
}
constexpr bool isJoker(int value) {
  return rankOf(value) == kJokerRank;
}
constexpr int sortKey(int value) {
  return rankOf(value) * 10 + suitOf(value);
}

struct Slot {
  int value = 0;   // 0 while empty
  int number = 0;  // card number 1..54, 0 while empty
};

// Ten slots numbered 1..10: 1..5 the player's, 6..10 the house's. Index 0 is unused so
// that slot numbers read as they do everywhere else in the game.
struct Hand {
  std::array<Slot, kHandSlots + 1> slots{};
  Slot& operator[](int slot) { return slots[slot]; }
  const Slot& operator[](int slot) const { return slots[slot]; }
  // Position 1..5 of a side.
  Slot& at(Side side, int position) { return slots[slotBase(side) + position]; }
  const Slot& at(Side side, int position) const { return slots[slotBase(side) + position]; }
};

// The card numbers dealt since the last shuffle.
struct Deck {
  std::bitset<kCardCount + 1> dealt;
  bool contains(int cardNumber) const { return dealt.test(cardNumber); }
};

// floor(54 * r) + 1 for the next r: a card number 1..54 with equal chances.
int drawCardNumber(RandomSource& random);

// Empties the dealt set and all ten slots.
void shuffle(Deck& deck, Hand& hand);
// Five cards to each side in turn, one pair per step (a collision costs a fresh pair),
// then each side sorted.
void dealHands(Deck& deck, Hand& hand, RandomSource& random);
// One new card into the slot (1..10); the old card is not returned to the deck.
void drawReplacement(Deck& deck, Hand& hand, int slot, RandomSource& random);
// Orders the side by sortKey: lowest rank first, equal ranks in suit order, jokers last.
void sortSide(Hand& hand, Side side);

// " 7" for ranks 2..10, " Jack", " Queen", " King", " Ace" for 11..14.
std::string rankWord(int rank);
// " 7 of Hearts." for a non-joker value.
std::string cardName(int value);

}  // namespace bravano
