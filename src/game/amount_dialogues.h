#pragma once
// The player's amount prompts: how much more than the house's bet to raise, and how much
// to open with. Amounts are read up to 4 characters; a text that is no number counts as
// 0 and a negative number as its absolute value; fractions are kept.

#include "game/betting.h"

namespace bravano {

enum class AmountResult {
  Placed,          // the money is in the pot
  NoneAffordable,  // the player cannot pay even 0 more: back to the choice prompt
};

// Raises the house's bet (houseAmount) by the player's raise (playerAmount), at most
// min(playerMoney - houseAmount, 500); the player pays houseAmount + playerAmount.
AmountResult raiseDialogue(Door& door, GameState& game, BettingState& betting);
// Opens with the player's bet (playerAmount), at most min(playerMoney, 500).
AmountResult betDialogue(Door& door, GameState& game, BettingState& betting);

}  // namespace bravano
