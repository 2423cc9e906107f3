#pragma once
// What the play log tells of a session, gathered as the session goes: the player's money
// at the start and at the end, the hands dealt, how the game ended, the error that ended
// the run. The door's run holds it (Door::summary), so that whichever way the program ends
// the one line of the play log is written from it.

#include <optional>
#include <string>

#include "core/money.h"

namespace bravano {

// The ways a game ends in order, through the end of the game and the closing banner.
enum class GameEnd {
  Quit,         // Q at a betting choice
  Aborted,      // the abort key A at a pause
  PlayerBroke,  // the player had no money at the start of a hand
  HouseBroke,   // the house had none
};

struct SessionSummary {
  // The money the game began with (after the welcome money or the loan), once the player
  // file gave it.
  std::optional<Money> moneyAtStart;
  // The money the end of the game saved in the player file.
  std::optional<Money> moneyAtEnd;
  long handsPlayed = 0;
  std::optional<GameEnd> gameEnd;
  // The error the trap took: its number, and the file and reason it concerns.
  int errorNumber = 0;
  std::string errorDetail;
};

}  // namespace bravano
