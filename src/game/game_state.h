#pragma once
// The state of the game for the whole run: the money, the statistics, the cards, the card
// art and the player's record.

#include <string>
#include <vector>

#include "core/game_stats.h"
#include "core/money.h"
#include "poker/cards.h"
#include "poker/hand_evaluation.h"
#include "records/player_file.h"

namespace bravano {

constexpr int kCardArtLines = 55;
constexpr int kPickedPictureLine = 55;

struct GameState {
  // The statistics and the house's money (stats.houseMoney), loaded at start-up.
  GameStats stats;
  // The statistics as this session started from them (the house's money after its reset):
  // the save adds this session's changes to what other nodes saved meanwhile.
  GameStats statsAtStart;
  // Not stored: the handsTotal up to which hands have been counted in the statistics.
  float handsCounted = 0;

  Money playerMoney = kNewPlayerMoney;
  Money pot = 0;
  // How many belongings the player has pawned (1..4), or 5 once there is nothing left to
  // buy. Not stored; never reset during the run.
  int pawnLevel = 0;
  // What the house owed when its money was raised back to 0 after it called or bet more
  // than it had: the only money the game makes out of nothing. Not stored.
  Money houseDebtWrittenOff = 0;

  Hand hand;
  Deck deck;

  // cardArt[n - 1] is the picture of card n (1..54); line 55 the picked-card picture.
  std::vector<std::string> cardArt;

  // The caller's record in the player file, or 0 while the caller has none.
  long playerRecordNumber = 0;

  Money& houseMoney() { return stats.houseMoney; }
  Money& moneyOf(Side side) { return side == Side::Player ? playerMoney : houseMoney(); }

  // A side pays into the pot, even more than it has.
  void payIntoPot(Side side, Money amount) {
    moneyOf(side) -= amount;
    pot += amount;
  }
  // The pot goes to a side and is empty again.
  void payOutPot(Side winner) {
    moneyOf(winner) += pot;
    pot = 0;
  }
  // After the house called or bet more than it had: what it owes is forgotten, and its
  // money is 0.
  void writeOffHouseDebt() {
    if (houseMoney() < 0) {
      houseDebtWrittenOff -= houseMoney();
      houseMoney() = 0;
    }
  }
};

}  // namespace bravano
