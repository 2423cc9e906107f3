#pragma once
// The house's draw: it throws away exactly the cards its discard advice names.

#include "game/game_state.h"
#include "term/door.h"

namespace bravano {

enum class DrawOutcome {
  Drawn,    // both sides drew and the pause after the house's draw was answered
  Aborted,  // the abort key at that pause: the game ends
};

// Announces and makes the draw that the evaluation of the house's hand advises, sorts the
// house's side, and pauses.
DrawOutcome houseDraw(Door& door, GameState& game, const HandEvaluation& house);

}  // namespace bravano
