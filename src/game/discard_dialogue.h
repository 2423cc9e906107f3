#pragma once
// The draw: the player picks discards (with the cursor mark in colour mode, by number
// otherwise), draws, the side is sorted, and the house makes its own draw.

#include "game/game_state.h"
#include "game/house_draw.h"
#include "term/door.h"

namespace bravano {

// The player's draw as the evaluation of the player's hand allows it (the default count of
// the plain form, the most picks of the colour form); ends with the house's draw, from the
// evaluation of the house's hand, and its press-any-key prompt.
DrawOutcome discardDialogue(Door& door, GameState& game, const HandEvaluation& player,
                            const HandEvaluation& house);

}  // namespace bravano
