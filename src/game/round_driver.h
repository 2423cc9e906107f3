#pragma once
// The rounds of poker, from the first deal until the game ends (the player quits, a side
// is broke, or the player aborts at a pause). Returns for the end-of-game step.

#include "game/game_state.h"
#include "game/play_start.h"
#include "start/door.h"

namespace bravano {

void playRounds(Door& door, GameState& game, PlayStart start);

}  // namespace bravano
