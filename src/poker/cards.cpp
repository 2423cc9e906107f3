#include "poker/cards.h"

#include <array>
#include <cmath>
#include <utility>

namespace bravano {
namespace {

constexpr std::array<const char*, 4> kFaceNames = {" Jack", " Queen", " King", " Ace"};
constexpr std::array<const char*, 4> kSuitNames = {" Diamonds.", " Clubs.", " Hearts.", " Spades."};

}  // namespace

int drawCardNumber(RandomSource& random) {
  // In double precision the product is exact, so each card has exactly its share of the
  // draws.
  return static_cast<int>(std::floor(kCardCount * static_cast<double>(random.next()))) + 1;
}

void shuffle(Deck& deck, Hand& hand) {
  deck.dealt.reset();
  hand.slots.fill(Slot{});
}

void dealHands(Deck& deck, Hand& hand, RandomSource& random) {
  for (int i = 1; i <= kCardsPerSide; ++i) {
    int playerCard = 0;
    int houseCard = 0;
    do {
      playerCard = drawCardNumber(random);
      houseCard = drawCardNumber(random);
    } while (deck.contains(playerCard) || deck.contains(houseCard) || playerCard == houseCard);
    hand.at(Side::Player, i) = {cardValue(playerCard), playerCard};
    hand.at(Side::House, i) = {cardValue(houseCard), houseCard};
    deck.dealt.set(playerCard);
    deck.dealt.set(houseCard);
  }
  sortSide(hand, Side::Player);
  sortSide(hand, Side::House);
}

void drawReplacement(Deck& deck, Hand& hand, int slot, RandomSource& random) {
  int card = 0;
  do {
    card = drawCardNumber(random);
  } while (deck.contains(card));
  hand[slot] = {cardValue(card), card};
  deck.dealt.set(card);
}

void sortSide(Hand& hand, Side side) {
  // The game's exchange procedure: for every i and every j, exchange when key(i) <= key(j).
  // It ends in ascending order and fixes the order of two jokers (equal keys).
  for (int i = 1; i <= kCardsPerSide; ++i) {
    for (int j = 1; j <= kCardsPerSide; ++j) {
      if (sortKey(hand.at(side, i).value) <= sortKey(hand.at(side, j).value)) {
        std::swap(hand.at(side, i), hand.at(side, j));
      }
    }
  }
}

std::string rankWord(int rank) {
  if (rank >= 11 && rank <= kAceRank) return kFaceNames[rank - 11];
  return " " + std::to_string(rank);
}

std::string cardName(int value) {
  return rankWord(rankOf(value)) + " of" + kSuitNames[suitOf(value) - 1];
}

}  // namespace bravano
