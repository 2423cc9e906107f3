#pragma once
// Showing one side's five cards: pictures in colour mode, numbered lines otherwise.

#include "game/game_state.h"
#include "start/door.h"

namespace bravano {

// Evaluates the current side's hand (game.side) into game.evaluation, then draws it. In
// colour mode the cursor ends at row 9, column 1, whichever side was drawn.
void showHand(Door& door, GameState& game);

}  // namespace bravano
