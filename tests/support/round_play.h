#pragma once
// Rounds played as a cautious player plays them, whatever the deal: call every bet, open
// with $5 when the house lets the player open, take any pawn offer, draw in the form of
// the mode; keep going until a round has come to the showdown, then quit at the next
// betting prompt. What the screen showed on the way is kept for the checks of the files.

#include <string>

#include "support/game_player.h"

namespace bravano::test_support {

enum class DrawForm { Colour, Plain };

struct PlayedRounds {
  // The money line at the prompt the player quit at. The pot is lost to both sides.
  float playerMoney = 0;
  float pot = 0;
  // The showdowns, and the money that the last one's closing line showed.
  int showdowns = 0;
  float playerMoneyAtShowdown = 0;
  float houseMoneyAtShowdown = 0;
  // The hands the statistics count (each round's final hands), by their descriptions.
  int handsCounted = 0;
  CategoryCounts counted{};
};

namespace round_play {

// What the player bets when the house lets the player open.
inline const std::string kOpeningBet = "5\r";

}  // namespace round_play

PlayedRounds playRoundsToAShowdownThenQuit(GamePlayer& player, DrawForm form);

}  // namespace bravano::test_support
