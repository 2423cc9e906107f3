#pragma once
// The house's draw: it throws away exactly the cards its discard advice names.

#include "game/game_state.h"
#include "term/door.h"

namespace bravano {

// Announces and makes the draw, sorts the house's side, and pauses; the abort answer
// throws GameOver.
void houseDraw(Door& door, GameState& game);

}  // namespace bravano
