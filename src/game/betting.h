#pragma once
// A betting round between the house and the player: who opens, the house's bets, raises,
// calls and folds, and the player's choice of call, raise, bet, fold or quit.
//
// The house plays by one number about its own hand, houseDiscards: the count of
// cards its discard advice would throw away, 0 for the strongest hands up to 3, and 4
// for a hand of nothing with an ace high, which it treats as hopeless. With such a hand
// the player opens and the house never bets or raises: before the draw it calls, after
// the draw it folds one time in four once the player has bet.

#include "core/money.h"
#include "game/game_state.h"
#include "term/door.h"

namespace bravano {

// No single bet or raise, of either side, is above this.
constexpr Money kHouseLimit = 500;
// The house bets and raises only while fewer actions than this were made.
constexpr int kMostHouseActions = 4;
// The house's discard count that marks its hand as hopeless.
constexpr int kHopelessHand = 4;

// The betting rounds of a hand.
constexpr int kBeforeTheDraw = 0;
constexpr int kAfterTheDraw = 1;

enum class BettingOutcome {
  Settled,       // someone called, or a broke player sits the betting out: the round goes on
  HouseFolded,   // the pot went to the player: the round closes
  PlayerFolded,  // the pot went to the house: a new round starts at once
  Quit,          // the player quit: the game ends and the pot is lost to both sides
  Aborted,       // the abort key at the pause of a pawn offer: the game ends
};

// The state of one betting round, reset at its start.
struct BettingState {
  // Bets, raises and calls of either side; the house's call, which ends the betting
  // round, is not counted.
  int bettingActions = 0;
  Money houseAmount = 0;   // the house's current bet or raise, which the player must call
  Money playerAmount = 0;  // the player's last bet or raise, which the house must see
};

// One betting round: round is kBeforeTheDraw or kAfterTheDraw, houseDiscards what the
// house's discard advice says of its hand now.
BettingOutcome runBettingRound(Door& door, GameState& game, int round, int houseDiscards);

}  // namespace bravano
