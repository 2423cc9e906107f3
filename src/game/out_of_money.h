#pragma once
// The player's pawned belongings: when the player is broke at the house's turn, the house
// buys one item at a time as a loan, and takes the money back out of later winnings.
//
// pawnLevel 1..4 is the number of items pawned and owed; 5 means the house has nothing
// more to buy, and then nothing is offered or taken back for the rest of the run.

#include "core/money.h"
#include "game/game_state.h"
#include "term/door.h"

namespace bravano {

constexpr int kNothingLeftToPawn = 5;

// What the house pays for the item of a level 1..4, and later takes back.
Money pawnAmount(int level);

// At the start of every house turn: the newest item first, the house takes back what it
// paid, one item per pass, while the player keeps a random margin of 5..25 after paying.
void repayDebts(Door& door, GameState& game);

enum class PawnOffer { Continue, Aborted };

// For a broke player at a house turn: the next item is offered with even chances,
// otherwise the player has nothing worth buying (level 5). Aborted when the player
// answers that pause with the abort key.
PawnOffer offerPawn(Door& door, GameState& game);

}  // namespace bravano
